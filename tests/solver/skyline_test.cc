// The skyline store: positions of the entries, the range checks with their messages, and the
// console listing.
#include "solver/skyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "elements/frame_fixture.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

// Checks how the upper triangle of a matrix is packed into one array, column by column with the
// diagonal first, and how that array is listed. `size` has to run before a position is looked up,
// because it sets NDOFS and then builds the column starts and LSKYMAX. Error cases go through
// Sandbox::run, which turns a stop into text, and then compare the whole console.
void size(Model& m, int n) {
  m.NDOFS = n;
  m.size_in_dof();
  size_full_height(m);
}

TEST(Skyline, ColumnsAreStoredAtFullHeightFromTheDiagonalUp) {
  Sandbox sb;
  size(sb.s.m, 3);
  struct Case { std::int64_t j, k, p; };
  // Position: 1 (1,1), 2 (2,2), 3 (1,2), 4 (3,3), 5 (2,3), 6 (1,3).
  for (Case c : {Case{1, 1, 1}, Case{2, 2, 2}, Case{1, 2, 3}, Case{3, 3, 4}, Case{2, 3, 5},
                 Case{1, 3, 6}}) {
    // The position is LSKYCOL(k) + (k - j): column 3 starts at 4, so (1,3) is at 4 + 2 = 6.
    EXPECT_EQ(lsky(sb.s, c.j, c.k), c.p) << c.j << "," << c.k;
    EXPECT_EQ(lsky_swap(sb.s, c.j, c.k), c.p);
    EXPECT_EQ(lsky_swap(sb.s, c.k, c.j), c.p);
  }
  EXPECT_EQ(sb.s.m.LSKYMAX, 6);
  EXPECT_EQ(sb.io.console, "");

  Sandbox big;
  size(big.s.m, 12);
  // The 11 columns before it hold 1 + 2 + ... + 11 = 66 entries.
  EXPECT_EQ(big.s.m.LSKYCOL(12), 67);
  EXPECT_EQ(lsky(big.s, 12, 12), 67);
  EXPECT_EQ(lsky(big.s, 1, 12), 78);
  EXPECT_EQ(big.s.m.LSKYMAX, 78);
}

TEST(Skyline, EntryBelowTheDiagonalStops) {
  Sandbox sb;
  size(sb.s.m, 3);
  EXPECT_EQ(sb.run([](Session& s) { lsky(s, 2, 1); }), "stop");
  EXPECT_EQ(sb.io.console, crlf(" error: j>k, not right_upper/LSKY\n"));
}

TEST(Skyline, BadEquationNumbersStopWithTheirMessages) {
  struct Case { std::int64_t i, k; const char* console; };
  // The row is checked before the column, and as passed: {4, 1} is reported as a bad row, although
  // ordering the pair would make 4 the column.
  const Case cases[] = {
      {0, 2, "           0 error:row#<=0 or NDOFS<row#/LSKY_SWAP\n"},
      {4, 1, "           4 error:row#<=0 or NDOFS<row#/LSKY_SWAP\n"},
      {-1, 5, "          -1 error:row#<=0 or NDOFS<row#/LSKY_SWAP\n"},  // both bad: row only
      {2, 4, "           4 error:clm#<=0 or NDOFS<clm#/LSKY_SWAP\n"},
      {3, 0, "           0 error:clm#<=0 or NDOFS<clm#/LSKY_SWAP\n"},
  };
  for (const Case& c : cases) {
    Sandbox sb;
    size(sb.s.m, 3);
    EXPECT_EQ(sb.run([&](Session& s) { lsky_swap(s, c.i, c.k); }), "stop");
    EXPECT_EQ(sb.io.console, crlf(c.console)) << c.i << "," << c.k;
  }
}

TEST(Skyline, PositionsBeyondTheTableStop) {
  // Cannot happen with the columns built by (DOF); the guard is tested on a spoilt table.
  Sandbox sb;
  size(sb.s.m, 3);
  // The right start is 4; from 5, entry (1,3) lands on 5 + 2 = 7, one past LSKYMAX = 6.
  sb.s.m.LSKYCOL(3) = 5;
  EXPECT_EQ(sb.run([](Session& s) { lsky(s, 1, 3); }), "stop");
  EXPECT_EQ(sb.io.console, crlf("           7 error: larger than LSKYMAX/LSKY\n"));
  // The console accumulates, so the first message must go before the second is compared.
  sb.io.console.clear();
  EXPECT_EQ(sb.run([](Session& s) { lsky_swap(s, 3, 1); }), "stop");
  EXPECT_EQ(sb.io.console, crlf("           7 error: larger than LSKYMAX/LSKY_SWAP\n"));
}

TEST(Skyline, ListingShowsEntriesFromTheSinglePrecisionThresholdUp) {
  Sandbox sb;
  print_sysk(sb.s);  // no equations
  size(sb.s.m, 3);
  print_sysk(sb.s);  // all zeros
  EXPECT_EQ(sb.io.console, "");

  const double threshold = 9.9999998245167E-14;
  Model& m = sb.s.m;
  m.SYSK(1) = 1234.5;                                // (1,1)
  m.SYSK(2) = std::nextafter(threshold, 0.0);        // (2,2): just below, skipped
  m.SYSK(3) = -threshold;                            // (1,2): exactly the threshold
  m.SYSK(5) = 1.0E-13;                               // (2,3): above the single one
  m.SYSK(6) = -2.0;                                  // (1,3)
  print_sysk(sb.s);
  // Listed row by row, not in storage order: positions 1, 3, 6, 5. Position 4 is still zero and is
  // skipped.
  EXPECT_EQ(sb.io.console, crlf(" SYSK(    1,    1)= 0.12345E+04\n"
                                " SYSK(    1,    2)=-0.10000E-12\n"
                                " SYSK(    1,    3)=-0.20000E+01\n"
                                " SYSK(    2,    3)= 0.10000E-12\n"));
}

}  // namespace
}  // namespace corvane::testing

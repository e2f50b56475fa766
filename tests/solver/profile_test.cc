// The store of SYSK: the column tops from the element equations, the full-height columns, the
// positions of the entries, the range checks with their messages, and the console listing.
#include "solver/profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#include "model_builder.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

void size(Model& m, int n) {
  m.NDOFS = n;
  m.size_in_dof();
  size_full_height(m);
}

TEST(Store, ColumnsAreStoredAtFullHeightFromTheDiagonalUp) {
  Sandbox sb;
  size(sb.s.m, 3);
  struct Case { std::int64_t j, k, p; };
  // Position: 1 (1,1), 2 (2,2), 3 (1,2), 4 (3,3), 5 (2,3), 6 (1,3).
  for (Case c : {Case{1, 1, 1}, Case{2, 2, 2}, Case{1, 2, 3}, Case{3, 3, 4}, Case{2, 3, 5},
                 Case{1, 3, 6}}) {
    EXPECT_EQ(lsky(sb.s, c.j, c.k), c.p) << c.j << "," << c.k;
    EXPECT_EQ(lsky_swap(sb.s, c.j, c.k), c.p);
    EXPECT_EQ(lsky_swap(sb.s, c.k, c.j), c.p);
  }
  EXPECT_EQ(sb.s.m.LSKYMAX, 6);
  EXPECT_EQ(sb.io.console, "");

  Sandbox big;
  size(big.s.m, 12);
  EXPECT_EQ(big.s.m.LSKYCOL(12), 67);
  EXPECT_EQ(lsky(big.s, 12, 12), 67);
  EXPECT_EQ(lsky(big.s, 1, 12), 78);
  EXPECT_EQ(big.s.m.LSKYMAX, 78);
}

TEST(Store, EntryBelowTheDiagonalStops) {
  Sandbox sb;
  size(sb.s.m, 3);
  EXPECT_EQ(sb.run([](Session& s) { lsky(s, 2, 1); }), "stop");
  EXPECT_EQ(sb.io.console, crlf(" error: j>k, not right_upper/LSKY\n"));
}

TEST(Store, BadEquationNumbersStopWithTheirMessages) {
  struct Case { std::int64_t i, k; const char* console; };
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

TEST(Store, PositionsBeyondTheTableStop) {
  // Cannot happen with the columns built by (DOF); the guard is tested on a spoilt table.
  Sandbox sb;
  size(sb.s.m, 3);
  sb.s.m.LSKYCOL(3) = 5;
  EXPECT_EQ(sb.run([](Session& s) { lsky(s, 1, 3); }), "stop");
  EXPECT_EQ(sb.io.console, crlf("           7 error: larger than LSKYMAX/LSKY\n"));
  sb.io.console.clear();
  EXPECT_EQ(sb.run([](Session& s) { lsky_swap(s, 3, 1); }), "stop");
  EXPECT_EQ(sb.io.console, crlf("           7 error: larger than LSKYMAX/LSKY_SWAP\n"));
}

TEST(Store, ListingShowsEntriesFromTheSinglePrecisionThresholdUp) {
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
  EXPECT_EQ(sb.io.console, crlf(" SYSK(    1,    1)= 0.12345E+04\n"
                                " SYSK(    1,    2)=-0.10000E-12\n"
                                " SYSK(    1,    3)=-0.20000E+01\n"
                                " SYSK(    2,    3)= 0.10000E-12\n"));
}

TEST(Profile, TopsComeFromTheSmallestEquationOfEveryElementThatMeetsAColumn) {
  // Element 1 couples 2, 5 and 7, element 2 couples 3 and 6 (its 0 is restrained, its -4 and
  // 9 are out of range and stop the assembly later), element 3 only 4.
  Model m;
  m.MENTS = 3;
  m.NDOFEL = 4;
  m.NEQELE.create(3, 4);
  const int eq[3][4] = {{5, 2, 7, 0}, {6, -4, 3, 9}, {0, 4, 0, 4}};
  for (int e = 1; e <= 3; ++e)
    for (int j = 1; j <= 4; ++j) m.NEQELE(e, j) = eq[e - 1][j - 1];
  m.NDOFS = 8;
  m.size_in_dof();
  size_profile(m);
  const std::int64_t tops[8] = {1, 2, 3, 4, 2, 3, 2, 8};
  std::int64_t entries = 0;
  for (int j = 1; j <= 8; ++j) {
    EXPECT_EQ(column_top(m, j), tops[j - 1]) << j;
    entries += j - tops[j - 1] + 1;
  }
  EXPECT_EQ(m.LSKYMAX, entries);
  EXPECT_EQ(m.SYSK.size(), entries);
  EXPECT_EQ(m.LSKYCOL(1), 1);
  EXPECT_EQ(m.LSKYCOL(5), 1 + 1 + 1 + 1 + 1);  // columns 1 to 4 hold their diagonal only
}

TEST(FullHeight, ColumnStartsAndStoreSize) {
  struct Row { int ndofs; std::int64_t lskymax; std::int64_t last_col_start; };
  for (Row r : {Row{1, 1, 1}, Row{3, 6, 4}, Row{12, 78, 67}}) {
    Model m;
    m.NDOFS = r.ndofs;
    m.size_in_dof();
    size_full_height(m);
    EXPECT_EQ(m.LSKYMAX, r.lskymax);
    EXPECT_EQ(m.LSKYCOL(r.ndofs), r.last_col_start);
    EXPECT_EQ(m.SYSK.size(), r.lskymax);
    EXPECT_EQ(m.case1().PVEC.size(), r.ndofs);
    EXPECT_EQ(m.SYSK(r.lskymax), 0.0);
  }
  Model m;
  m.NDOFS = 12;
  m.size_in_dof();
  size_full_height(m);
  const std::int64_t want[] = {1, 2, 4, 7, 11, 16, 22, 29, 37, 46, 56, 67};
  for (int j = 1; j <= 12; ++j) EXPECT_EQ(m.LSKYCOL(j), want[j - 1]) << j;
}

TEST(FullHeight, LargestCountsDoNotOverflowTheStoreSize) {
  Model m;
  m.NDOFS = std::numeric_limits<int>::max();
  // n(n+1)/2 entries of 8 bytes is about 18 EB: refused at once, without touching memory.
  EXPECT_THROW(size_full_height(m), std::bad_alloc) << "a store of 2^61 entries was created";
}

TEST(Profile, EntriesAboveATopHaveNoPositionAndAreNotListed) {
  Sandbox sb;
  Model& m = sb.s.m;
  m.MENTS = 1;
  m.NDOFEL = 4;
  m.NEQELE.create(1, 4);
  m.NEQELE(1, 1) = 2;
  m.NEQELE(1, 2) = 3;
  m.NDOFS = 3;
  m.size_in_dof();
  size_profile(m);
  ASSERT_EQ(m.LSKYMAX, 4);  // column 1: its diagonal; column 2: rows 2; column 3: rows 2, 3
  EXPECT_EQ(lsky(sb.s, 1, 2), 0);
  EXPECT_EQ(lsky(sb.s, 2, 3), m.LSKYCOL(3) + 1);
  EXPECT_EQ(lsky_swap(sb.s, 3, 2), m.LSKYCOL(3) + 1);
  for (std::int64_t p = 1; p <= m.LSKYMAX; ++p) m.SYSK(p) = 1.0;
  print_sysk(sb.s);
  EXPECT_EQ(sb.io.console, crlf(" SYSK(    1,    1)= 0.10000E+01\n"
                                " SYSK(    2,    2)= 0.10000E+01\n"
                                " SYSK(    2,    3)= 0.10000E+01\n"
                                " SYSK(    3,    3)= 0.10000E+01\n"));
  // The assembly never asks for an entry above a top; one that did finds no room either.
  EXPECT_EQ(sb.run([](Session& s) { lsky_swap(s, 1, 2); }), "stop");
}

}  // namespace
}  // namespace corvane::testing

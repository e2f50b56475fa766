// The decomposition and solution of the stiffness equations: factors, solutions, the zero and
// negative pivot stops with their console and report records, and the warning on a pivot that
// has lost its digits.
#include "solver/ldlt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "elements/bau_sysk.h"
#include "model_builder.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

// The report record of a zero pivot: a blank, then the item " 剛性行列が特異行列です!入力デー
// タをチェックせよ." in Shift-JIS (the stiffness matrix is singular; look over the input).
// One blank, the 49 bytes of the item, CR LF.
const std::string kSingularRecord =
    "  \x8d\x84\x90\xab\x8d\x73\x97\xf1\x82\xaa\x93\xc1\x88\xd9\x8d\x73\x97\xf1\x82\xc5\x82\xb7"
    "!\x93\xfc\x97\xcd\x83\x66\x81\x5b\x83\x5e\x82\xf0\x83\x60\x83\x46\x83\x62\x83\x4e\x82\xb9"
    "\x82\xe6.\r\n";

std::vector<double> sysk(const Model& m) {
  return std::vector<double>(m.SYSK.data(), m.SYSK.data() + m.LSKYMAX);
}

TEST(Ldlt, DecomposesAndSolvesInPlace) {
  Sandbox sb;
  Model& m = sb.s.m;
  set_system(m, {{4, 2}, {2, 3}});
  EXPECT_EQ(sysk(m), (std::vector<double>{4, 3, 2}));
  int nneg = -1;
  ldlt(sb.s, 1, 0, nneg);
  EXPECT_EQ(nneg, 0);
  EXPECT_EQ(sysk(m), (std::vector<double>{4, 2, 0.5}));  // D(1), D(2), U(1,2)
  m.RHS(1) = 2;
  m.RHS(2) = 1;
  ldlt(sb.s, 0, 1, nneg);
  EXPECT_EQ(m.RHS(1), 0.5);
  EXPECT_EQ(m.RHS(2), 0.0);
  EXPECT_EQ(sb.io.console, "");
  EXPECT_EQ(sb.io.errors, "");
  EXPECT_FALSE(sb.dir.exists("corvane_out.txt"));
}

// The matrices of the tests below go through the profile loops, which a run uses, and
// through the plain loops on the full-height store, the reference those are tested against
// on whole analyses: both must meet the exact factors, solutions and stops on their own.
const bool kStores[] = {false, true};  // on the full-height store

TEST(Ldlt, ThreeEquationsInOneCall) {
  // D = 4, 4, 4 and U(1,2) = U(1,3) = U(2,3) = 0.5, all exact; p = K·(1, 2, 3).
  for (bool full : kStores) {
    Sandbox sb;
    Model& m = sb.s.m;
    set_system(m, {{4, 2, 2}, {2, 5, 3}, {2, 3, 6}});
    sb.s.sysk_store = full ? SyskStore::full_height : SyskStore::profile;
    m.RHS(1) = 14;
    m.RHS(2) = 21;
    m.RHS(3) = 26;
    int nneg = -1;
    ldlt(sb.s, 1, 1, nneg);
    EXPECT_EQ(nneg, 0) << full;
    EXPECT_EQ(sysk(m), (std::vector<double>{4, 4, 0.5, 4, 0.5, 0.5})) << full;
    EXPECT_EQ(m.RHS(1), 1.0) << full;
    EXPECT_EQ(m.RHS(2), 2.0) << full;
    EXPECT_EQ(m.RHS(3), 3.0) << full;
  }
}

TEST(Ldlt, OneEquationAndCallsThatDoNothing) {
  Sandbox sb;
  Model& m = sb.s.m;
  set_system(m, {{8}});
  m.RHS(1) = 2;
  int nneg = 7;
  ldlt(sb.s, 0, 0, nneg);
  EXPECT_EQ(nneg, 7);
  EXPECT_EQ(m.SYSK(1), 8.0);
  EXPECT_EQ(m.RHS(1), 2.0);
  ldlt(sb.s, 0, 1, nneg);  // the solution alone leaves nneg as it was
  EXPECT_EQ(nneg, 7);
  EXPECT_EQ(m.RHS(1), 0.25);
  ldlt(sb.s, 1, 0, nneg);
  EXPECT_EQ(nneg, 0);
  EXPECT_EQ(m.SYSK(1), 8.0);

  Sandbox none;  // no equations at all
  set_system(none.s.m, {});
  ldlt(none.s, 1, 1, nneg);
  EXPECT_EQ(nneg, 0);
  EXPECT_EQ(none.io.console, "");
}

TEST(Ldlt, NegativePivotsAreReportedAndStopAfterTheWholeDecomposition) {
  for (bool full : kStores) {
    Sandbox sb;
    Model& m = sb.s.m;
    set_system(m, {{1, 2, 0}, {2, 1, 0}, {0, 0, -5}});
    sb.s.sysk_store = full ? SyskStore::full_height : SyskStore::profile;
    m.RHS(1) = 1;
    int nneg = 0;
    EXPECT_EQ(sb.run([&](Session& s) { ldlt(s, 1, 1, nneg); }), "stop") << full;
    EXPECT_EQ(nneg, 2) << full;
    EXPECT_EQ(sysk(m), (std::vector<double>{1, -3, 2, -5, -0.0, 0})) << full;
    EXPECT_EQ(m.RHS(1), 1.0) << full;  // no solution
    EXPECT_EQ(sb.io.console, crlf("  first opened: C:\\corvane\\corvane_out.txt\n"
                                  "     closed: C:\\corvane\\corvane_out.txt\n"
                                  "  warning: negative pivot(s) in LDLT-decomposition\n"))
        << full;
    EXPECT_EQ(sb.report(), crlf("  warning: negative diagonals in [D]! \n")) << full;
  }
}

TEST(Ldlt, ZeroPivotsStopWithTheConsoleAndReportRecords) {
  ASSERT_EQ(kSingularRecord.size(), 1u + 49u + 2u);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double tol = 1.0000000168623835E-16;  // 1.0E-16 taken in single precision
  struct Case { const char* name; std::vector<std::vector<double>> k; const char* console; };
  const Case cases[] = {
      {"singular", {{1, 1}, {1, 1}}, "           2error! zero pivot in LDLT\n"},
      {"first row tiny", {{1.0E-17, 0}, {0, 1}}, "           1...error! zero pivot in LDLT\n"},
      {"first row at tolerance", {{-tol, 0}, {0, 1}},
       "           1...error! zero pivot in LDLT\n"},
      {"first row NaN", {{nan}}, "           1...error! zero pivot in LDLT\n"},
      {"zero in row 3", {{2, 0, 0}, {0, 3, 0}, {0, 0, 0}},
       "           3error! zero pivot in LDLT\n"},
      {"NaN in row 2", {{1, 0}, {0, nan}}, "           2error! zero pivot in LDLT\n"},
  };
  for (bool full : kStores) {
    for (const Case& c : cases) {
      Sandbox sb;
      set_system(sb.s.m, c.k);
      sb.s.sysk_store = full ? SyskStore::full_height : SyskStore::profile;
      int nneg = 0;
      EXPECT_EQ(sb.run([&](Session& s) { ldlt(s, 1, 1, nneg); }), "stop") << c.name << full;
      EXPECT_EQ(sb.io.console, crlf(std::string(c.console) +
                                    "  first opened: C:\\corvane\\corvane_out.txt\n"
                                    "     closed: C:\\corvane\\corvane_out.txt\n"))
          << c.name << full;
      EXPECT_EQ(sb.report(), kSingularRecord) << c.name << full;
    }
  }
}

TEST(Ldlt, PivotsAboveTheFirstRowToleranceAndTinyLaterPivotsPass) {
  Sandbox sb;
  Model& m = sb.s.m;
  const double above = std::nextafter(1.0000000168623835E-16, 1.0);
  set_system(m, {{above, 0}, {0, 1.0E-300}});
  int nneg = -1;
  EXPECT_EQ(sb.run([&](Session& s) { ldlt(s, 1, 0, nneg); }), "");
  EXPECT_EQ(nneg, 0);
  EXPECT_EQ(m.SYSK(2), 1.0E-300);
  EXPECT_EQ(sb.io.errors, "");  // the pivot is all the diagonal entry was: nothing lost
}

TEST(Ldlt, PivotThatLostItsDigitsWarnsOnceOnStandardError) {
  // Two blocks [[1, 1], [1, 1 + 2^-52]]: the pivots of equations 2 and 4 are 2^-52, a
  // rounding residue of their diagonal entry 1. Only the first is named.
  int nneg = -1;
  for (bool full : kStores) {
    Sandbox sb;
    Model& m = sb.s.m;
    const double e = std::ldexp(1.0, -52);
    set_system(m, {{1, 1, 0, 0}, {1, 1 + e, 0, 0}, {0, 0, 1, 1}, {0, 0, 1, 1 + e}});
    sb.s.sysk_store = full ? SyskStore::full_height : SyskStore::profile;
    EXPECT_EQ(sb.run([&](Session& s) { ldlt(s, 1, 0, nneg); }), "") << full;
    EXPECT_EQ(m.SYSK(m.LSKYCOL(2)), e) << full;
    EXPECT_EQ(m.SYSK(m.LSKYCOL(4)), e) << full;
    EXPECT_EQ(sb.io.errors,
              "corvane: warning: equation 2 is singular to working precision; the results are "
              "not reliable\n")
        << full;
    EXPECT_EQ(sb.io.console, "") << full;
  }

  // A pivot that keeps more than the last twelve digits passes silently.
  Sandbox ok;
  set_system(ok.s.m, {{1, 1}, {1, 1 + 1.0E-11}});
  EXPECT_EQ(ok.run([&](Session& s) { ldlt(s, 1, 0, nneg); }), "");
  EXPECT_EQ(ok.io.errors, "");
}

// A pin-jointed square of side 1 without its diagonal, nodes 1 and 2 held, nodes 3 and 4
// free: a mechanism. Turned by `degrees` about node 1.
void pinned_square(Model& m, double degrees) {
  const double a = degrees * (std::acos(-1.0) / 180.0);
  const double c = degrees == 0.0 ? 1.0 : std::cos(a);
  const double s = degrees == 0.0 ? 0.0 : std::sin(a);
  auto at = [&](double x, double y) { return std::array<double, 2>{c * x - s * y, s * x + c * y}; };
  define_frame(m, "T2D_LIN", {at(0, 0), at(1, 0), at(1, 1), at(0, 1)},
               {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 1, 1}}, {{1000.0, 0.0}});
  number_frame(m, {{0, 0, 0, 0}, {0, 0, 1, 2}, {1, 2, 3, 4}, {3, 4, 0, 0}}, 4);
}

TEST(Ldlt, MechanismTurnedOffTheAxesGivesAResiduePivotAndTheWarning) {
  // Turned 30 degrees clockwise, the sway leaves equation 4 a positive rounding residue: the
  // decomposition passes, the solution is meaningless, and standard error says so.
  Sandbox sb;
  pinned_square(sb.s.m, -30.0);
  Model& m = sb.s.m;
  int nneg = -1;
  EXPECT_EQ(sb.run([&](Session& s) {
    bau_sysk(s);
    ldlt(s, 1, 0, nneg);
    m.RHS(3) = 1.0;
    ldlt(s, 0, 1, nneg);
  }),
            "");
  EXPECT_EQ(nneg, 0);
  const double d4 = m.SYSK(m.LSKYCOL(4));
  EXPECT_GT(d4, 0.0);
  EXPECT_LE(d4, 1.0E-12 * 1000.0);
  EXPECT_GT(std::fabs(m.RHS(3)), 1.0E9);
  EXPECT_EQ(sb.io.errors,
            "corvane: warning: equation 4 is singular to working precision; the results are "
            "not reliable\n");

  // Turned 30 degrees counter-clockwise the residue is negative: the same warning, then the
  // negative-pivot stop.
  Sandbox ccw;
  pinned_square(ccw.s.m, 30.0);
  EXPECT_EQ(ccw.run([&](Session& s) {
    bau_sysk(s);
    ldlt(s, 1, 0, nneg);
  }),
            "stop");
  EXPECT_EQ(nneg, 1);
  EXPECT_EQ(ccw.io.errors, sb.io.errors);
  EXPECT_NE(ccw.io.console.find("  warning: negative pivot(s) in LDLT-decomposition\r\n"),
            std::string::npos);
}

TEST(Ldlt, MechanismAlongTheAxesGivesAnExactZeroPivotAndStops) {
  Sandbox sb;
  pinned_square(sb.s.m, 0.0);
  int nneg = 0;
  EXPECT_EQ(sb.run([&](Session& s) {
    bau_sysk(s);
    ldlt(s, 1, 0, nneg);
  }),
            "stop");
  const std::string& con = sb.io.console;
  // The sway of nodes 3 and 4 along the top bar leaves equation 3 (node 4 in X) without
  // stiffness.
  EXPECT_NE(con.find("\r\n           3error! zero pivot in LDLT\r\n"), std::string::npos) << con;
  EXPECT_EQ(sb.io.errors, "");
  const std::string report = sb.report();
  EXPECT_EQ(report.substr(report.size() - kSingularRecord.size()), kSingularRecord);
}

}  // namespace
}  // namespace corvane::testing

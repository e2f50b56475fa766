// The checks of the results against the mechanics they check: members whose forces are zero
// up to round-off raise no alarm, a real miss of a member's or the structure's balance does;
// the residual is measured against the loads whatever their sign, and alone makes the
// results miss their tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "main/run_analysis.h"
#include "results/results_file.h"
#include "solved_model.h"

namespace corvane::testing {
namespace {

// A run of `input` with --results in a fresh folder; the JSON file's text and the errors.
struct Checked {
  explicit Checked(const std::string& input) : io(dir.path()) {
    dir.write("corvane_inp.txt", input);
    io.batch = true;
    Options o;
    o.results = true;
    status = run_program(io, o);
    json = dir.read(kResultsJson);
  }
  // The number after "relative": in the JSON object `check`.
  double relative(const std::string& check) const {
    const std::size_t at = json.find("\"" + check + "\":{");
    const std::size_t p = json.find("\"relative\":", at);
    if (at == std::string::npos || p == std::string::npos) {
      ADD_FAILURE() << check << " not in the file";
      return std::nan("");
    }
    return std::strtod(json.c_str() + p + 11, nullptr);
  }
  bool within_tolerance() const {
    return json.find("\"within_tolerance\":true") != std::string::npos;
  }
  TempDir dir;
  MemoryPlatform io;
  int status = -1;
  std::string json;
};

// Two cantilevers on a 3-4-5 slope, fixed at their feet. Member 1 carries a tip load across
// its axis (its N is zero), member 2 hangs unloaded from its tip (a link that carries
// nothing), member 3 carries a load along its axis (its V and M are zero).
const std::string kZeroQuantities = model_file(
    "B2D_LIN", 5, 3, 1,
    "NODE= 1 : 0 0\nNODE= 2 : 3 4\nNODE= 3 : 4.8 6.4\nNODE= 4 : 10 0\nNODE= 5 : 13 4\n",
    "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\nELE= 3 : 4 5 : 1\n", "TYP= 1 : 1.0E6 1.0E4\n",
    "NODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : 111\nNODE= 4 : 000\nNODE= 5 : 111\n",
    "NODE= 2 : 1 : -80\nNODE= 2 : 2 : 60\nNODE= 5 : 1 : 60\nNODE= 5 : 2 : 80\n");

TEST(Checks, NoAlarmWhereAMembersForceIsZeroUpToRoundOff) {
  SolvedModel r(kZeroQuantities);
  ASSERT_EQ("", r.outcome);
  // The mechanics first: the zero forces are round-off against forces of 100.
  EXPECT_LT(std::fabs(r.member(1).local[0]), 1e-9);   // N of the member loaded across
  EXPECT_LT(std::fabs(r.member(2).local[3]), 1e-9);   // the link
  EXPECT_LT(std::fabs(r.member(3).local[1]), 1e-9);   // V of the member loaded along
  EXPECT_NEAR(100.0, std::fabs(r.member(1).local[1]), 1e-9);
  EXPECT_NEAR(100.0, std::fabs(r.member(3).local[0]), 1e-9);
  // The link's round-off (1e-11 against forces of 100) is measured against a thousandth of
  // the structure's forces: far from the tolerance, where against its own round-off it was 1.
  for (int e = 1; e <= 3; ++e) EXPECT_LT(r.member(e).closure, 1e-9) << "element " << e;
  EXPECT_LT(r.eq.relative, 1e-12);

  const Checked run(kZeroQuantities);
  EXPECT_EQ(0, run.status);
  EXPECT_TRUE(run.within_tolerance()) << run.json.substr(run.json.find("\"checks\""));
  EXPECT_EQ("", run.io.errors);
}

TEST(Checks, ARealMissOfAMembersBalanceAlarms) {
  // Each end force of a loaded member moved by 1e-5 of the member's largest end force (an
  // end moment by that times the length): the member no longer closes at B, and the closure
  // says so; a move of 1e-9 stays within.
  SolvedModel r(kZeroQuantities);
  ASSERT_EQ("", r.outcome);
  const Model& m = r.sb.s.m;
  LoadState& ls = r.sb.s.m.case1();
  for (const int e : {1, 3}) {
    double largest = 0.0;
    for (int i = 1; i <= 6; ++i) largest = std::fmax(largest, std::fabs(ls.ENDFORCE(e, i)));
    for (int i = 1; i <= 6; ++i) {
      for (const double by : {1e-5, 1e-9}) {
        SCOPED_TRACE("element " + std::to_string(e) + " end force " + std::to_string(i) +
                     " moved by " + std::to_string(by));
        const double kept = ls.ENDFORCE(e, i);
        const bool moment = i == 3 || i == 6;
        ls.ENDFORCE(e, i) = kept + by * largest * (moment ? 5.0 : 1.0);  // the length is 5
        MemberResult moved;
        member_result(m, ls, e, 11, r.sup.force_scale, moved);
        ls.ENDFORCE(e, i) = kept;
        if (by > 1e-6) {
          EXPECT_GT(moved.closure, kResultsTolerance);
        } else {
          EXPECT_LT(moved.closure, kResultsTolerance);
        }
      }
    }
  }
}

TEST(Checks, EquilibriumOfALoadAtRoundOffDistanceFromTheAxis) {
  // A cantilever along the X axis, fixed at x = 1000, whose loaded tip lies at x = 1.2e-8 (a
  // node from polar coordinates): the loads' moments about the origin are tiny terms (a
  // vertical load times 1.2e-8, a horizontal one on the axis) beside those of the reactions
  // (5e5), whose round-off alone is 1e-10. The balance holds to round-off and raises no
  // alarm; a reaction moved by 1e-5 of its size (of the load for X) does.
  const std::string input = model_file(
      "B2D_LIN", 5, 4, 1,
      "NODE= 1 : 1.2E-8 0\nNODE= 2 : 250 0\nNODE= 3 : 500 0\nNODE= 4 : 750 0\n"
      "NODE= 5 : 1000 0\n",
      "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\nELE= 3 : 3 4 : 1\nELE= 4 : 4 5 : 1\n",
      "TYP= 1 : 1.0E10 1.0E10\n",
      "NODE= 1 : 111\nNODE= 2 : 111\nNODE= 3 : 111\nNODE= 4 : 111\nNODE= 5 : 000\n",
      "NODE= 1 : 2 : -500\nNODE= 1 : 1 : 2\n");
  SolvedModel r(input);
  ASSERT_EQ("", r.outcome);
  EXPECT_NEAR(500.0, r.reaction(5, 2), 1e-9);
  EXPECT_NEAR(-500.0 * (1000.0 - 1.2e-8), r.reaction(5, 3), 1e-6);  // clockwise
  EXPECT_LT(r.eq.relative, 1e-12);
  const Checked run(input);
  EXPECT_TRUE(run.within_tolerance()) << run.json.substr(run.json.find("\"checks\""));
  EXPECT_EQ("", run.io.errors);

  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("reaction slot " + std::to_string(k));
    Supports moved = r.sup;
    const std::size_t at = 4 * 3 + (k - 1);  // node 5
    moved.reaction[at] += 1e-5 * (k == 1 ? 500.0 : std::fabs(moved.reaction[at]));
    EXPECT_GT(equilibrium(r.sb.s.m, r.sb.s.m.case1(), moved).relative, kResultsTolerance);
  }
}

// A cantilever of eight members on a 3-4-5 slope with a vertical tip load `load`; `ei` its
// bending stiffness against an axial stiffness of 1e12 (1e4 makes the system so ill
// conditioned that the solution misses its own equations by some 1.7e-6 of the load, while
// the balance of the whole and the closure of every member hold to a few 1e-7).
std::string sloping_cantilever(const std::string& ei, const std::string& load) {
  std::string node, ele, dof;
  for (int i = 0; i < 9; ++i) {
    node += "NODE= " + std::to_string(i + 1) + " : " + std::to_string(0.8 * i) + " " +
            std::to_string(0.6 * i) + "\n";
    dof += "NODE= " + std::to_string(i + 1) + (i == 0 ? " : 000\n" : " : 111\n");
    if (i > 0) {
      ele += "ELE= " + std::to_string(i) + " : " + std::to_string(i) + " " +
             std::to_string(i + 1) + " : 1\n";
    }
  }
  return model_file("B2D_LIN", 9, 8, 1, node, ele, "TYP= 1 : 1.0E12 " + ei + "\n", dof,
                    "NODE= 9 : 2 : " + load + "\n");
}

TEST(Checks, TheResidualIsMeasuredAgainstTheLoadsWhateverTheirSignAndAloneMissesTheTolerance) {
  // The residual is relative to the largest load: the sound cantilever passes with a load of
  // -1000, +1000 or -0.001; the ill-conditioned one misses by about the same share of its load
  // whether that is -1000, -0.001 or +0.001. Where it misses, equilibrium and closure are
  // within their tolerance: the residual alone makes the results miss it.
  struct Row {
    const char* ei;
    const char* load;
    bool misses;
  };
  for (const Row& row : {Row{"1.0E9", "-1000", false}, Row{"1.0E9", "1000", false},
                         Row{"1.0E9", "-0.001", false}, Row{"1.0E4", "-1000", true},
                         Row{"1.0E4", "-0.001", true}, Row{"1.0E4", "0.001", true}}) {
    SCOPED_TRACE(std::string("EI ") + row.ei + ", tip load " + row.load);
    const Checked run(sloping_cantilever(row.ei, row.load));
    EXPECT_EQ(0, run.status);
    const double residual = run.relative("residual");
    if (row.misses) {
      EXPECT_GT(residual, kResultsTolerance);
      EXPECT_LT(residual, 1e-2);  // relative to the load: the same share at any size
      ASSERT_LE(run.relative("equilibrium"), kResultsTolerance);
      ASSERT_LE(run.relative("closure"), kResultsTolerance);
      EXPECT_FALSE(run.within_tolerance());
      EXPECT_EQ(0u, run.io.errors.rfind("corvane: warning: the results miss their checks", 0))
          << run.io.errors;
    } else {
      EXPECT_LT(residual, 1e-9);
      EXPECT_TRUE(run.within_tolerance());
      EXPECT_EQ("", run.io.errors);
    }
  }
}

}  // namespace
}  // namespace corvane::testing

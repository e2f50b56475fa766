// The line forms of (LOAD) for loads along members, self-weight and prescribed
// displacements, and the sections (RELEASE), (SUPPORT) and (WEIGHT): what they put in the
// store, and every stop with the line it names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "input/model_text.h"

namespace corvane::testing {
namespace {

// The two-element frame with `load` in (LOAD) (one line, line 29 of the file) and
// `sections` after it (their header at line 31).
ModelText frame(const std::string& load, const std::string& sections = "") {
  ModelText t;
  t.load = "(LOAD)\n" + load + "\nEND\n";
  t.quit = sections + "(QUIT)\n";
  return t;
}

// A case carries a complete ModelText, since some stops need another (SYSTEM) or (DOF) section and
// not just other load lines.
struct StopCase {
  const char* name;
  ModelText text;
  std::string line;  // what the stop line says after "corvane: stopped: "
};

std::string at(int n, const std::string& text) {
  return ", at line " + std::to_string(n) + " of corvane_inp.txt: \"" + text + "\"";
}

TEST(ModelSections, EveryStopNamesItsLine) {
  ModelText truss = frame("PNT= 1 : 1.0 : 0 -1 0");
  truss.system = "(SYSTEM)\nELE_LIB = T2D_LIN\nCODE = XY\nMENTS = 2\nNODES = 3\nNSECTS = 1\nEND\n";
  ModelText truss_release = frame("NODE= 3 : 1 : 10.0", "(RELEASE)\nELE= 1 : 001 000\nEND\n");
  truss_release.system = truss.system;
  ModelText element_form = frame("DSP= 1 : 1 : 0.01");
  element_form.system =
      "(SYSTEM)\nELE_LIB = B2D_LIN\nINPNEQ = 1\nMENTS = 2\nNODES = 3\nNSECTS = 1\nEND\n";
  element_form.dof = "(DOF)\nELE= 1 : 0 0 0 1 2 3\nELE= 2 : 1 2 3 4 5 6\nEND\n";
  ModelText element_spring = element_form;
  // Loads on equations are the form allowed here. A nodal load would stop the run in (LOAD) before
  // (SUPPORT) was reached.
  element_spring.load = "(LOAD)\nNEQ= 1 : 10.0\nEND\n";
  element_spring.quit = "(SUPPORT)\nSPR= 2 : 1 : 100.0\nEND\n(QUIT)\n";
  const StopCase cases[] = {
      {"point load on a truss", truss,
       "(LOAD) section: loads along members (PNT=, PNTG=, PAT=, PATG=) are for beams "
       "(B2D_LIN) only; a truss takes nodal loads" + at(29, "PNT= 1 : 1.0 : 0 -1 0")},
      {"member out of range", frame("PNTG= 3 : 1.0 : 0 -1 0"),
       "(LOAD) section: element 3 is not in 1 ... 2" + at(29, "PNTG= 3 : 1.0 : 0 -1 0")},
      {"point beyond the member", frame("PNT= 1 : 4.5 : 0 -1 0"),
       "(LOAD) section: the position of a point load must lie in 0 ... L (the member's length "
       "4)" + at(29, "PNT= 1 : 4.5 : 0 -1 0")},
      {"partial load backwards", frame("PAT= 2 : 2.0 1.0 : 0 -1 0 -1"),
       "(LOAD) section: a partial load needs 0 <= a <= b <= L (the member's length 3)" +
           at(29, "PAT= 2 : 2.0 1.0 : 0 -1 0 -1")},
      {"partial load past B", frame("PATG= 2 : 1.0 3.5 : 0 -1 0 -1"),
       "(LOAD) section: a partial load needs 0 <= a <= b <= L (the member's length 3)" +
           at(29, "PATG= 2 : 1.0 3.5 : 0 -1 0 -1")},
      {"partial load a little past B", frame("PAT= 2 : 1.0 3.000000001 : 0 -1 0 -1"),
       "(LOAD) section: a partial load needs 0 <= a <= b <= L (the member's length 3)" +
           at(29, "PAT= 2 : 1.0 3.000000001 : 0 -1 0 -1")},
      {"settlement of a free slot", frame("DSP= 2 : 1 : 0.01"),
       "(LOAD) section: a prescribed displacement needs a restrained slot (code 0 in (DOF)); "
       "node 2 X has equation 1" + at(29, "DSP= 2 : 1 : 0.01")},
      {"settlement given twice", frame("DSP= 1 : 2 : 0.01\nDSP= 1 : 2 : 0.02"),
       "(LOAD) section: node 1 Y has a prescribed displacement already, at line 29 of "
       "corvane_inp.txt: \"DSP= 1 : 2 : 0.01\"" + at(30, "DSP= 1 : 2 : 0.02")},
      {"settlement in the element form", element_form,
       "(LOAD) section: a prescribed displacement (DSP=) names a node slot, which the element "
       "form (INPNEQ = 1) does not have" + at(28, "DSP= 1 : 1 : 0.01")},
      {"self-weight without weights", frame("GRAV= 0 -1", "(WEIGHT)\nEND\n"),
       "(LOAD) section: GRAV= needs the weight of section type 1 (element 1) in a (WEIGHT) "
       "section" + at(29, "GRAV= 0 -1")},
      {"member released into a mechanism", frame("NODE= 3 : 1 : 10.0", "(RELEASE)\nELE= 2 : 010 010\nEND\n"),
       "(RELEASE) section: with these releases element 2 (nodes 2 and 3) moves without "
       "resistance (N or V released at both ends, or M at both ends with V at one)" +
           at(32, "ELE= 2 : 010 010")},
      {"node every member releases",
       frame("NODE= 3 : 1 : 10.0", "(RELEASE)\nELE= 1 : 000 001\nELE= 2 : 001 000\nEND\n"),
       "(RELEASE) section: node 2 rotation (equation 3) is released by every member that meets "
       "it and held by nothing, at node 2 rotation"},
      {"release code", frame("NODE= 3 : 1 : 10.0", "(RELEASE)\nELE= 1 : 002 000\nEND\n"),
       "(RELEASE) section: each end's code is three digits 0 or 1 written together (N V M, 1 = "
       "released), such as 001" + at(32, "ELE= 1 : 002 000")},
      {"release of a truss bar", truss_release,
       "(RELEASE) section: releases are for beams (B2D_LIN); a truss bar is pinned already" +
           at(32, "ELE= 1 : 001 000")},
      {"member released twice",
       frame("NODE= 3 : 1 : 10.0", "(RELEASE)\nELE= 1 : 001 000\nELE= 1 : 000 001\nEND\n"),
       "(RELEASE) section: element 1 has a line already" + at(33, "ELE= 1 : 000 001")},
      {"spring on a restrained slot", frame("NODE= 3 : 1 : 10.0", "(SUPPORT)\nSPR= 1 : 2 : 500.0\nEND\n"),
       "(SUPPORT) section: node 1 Y is restrained (code 0 in (DOF)); a spring needs a free slot" +
           at(32, "SPR= 1 : 2 : 500.0")},
      {"spring without stiffness", frame("NODE= 3 : 1 : 10.0", "(SUPPORT)\nSPR= 2 : 2 : 0.0\nEND\n"),
       "(SUPPORT) section: a spring's stiffness must be greater than 0" + at(32, "SPR= 2 : 2 : 0.0")},
      {"spring in the element form", element_spring,
       "(SUPPORT) section: springs and skews name node slots, which the element form (INPNEQ = "
       "1) does not have" + at(31, "SPR= 2 : 1 : 100.0")},
      {"node skewed twice",
       frame("NODE= 3 : 1 : 10.0", "(SUPPORT)\nSKEW= 3 : 30\nSKEW= 3 : 45\nEND\n"),
       "(SUPPORT) section: node 3 has a SKEW= line already" + at(33, "SKEW= 3 : 45")},
      {"line of another form", frame("NODE= 3 : 1 : 10.0", "(SUPPORT)\nSPRING= 2 : 2 : 5.0\nEND\n"),
       "(SUPPORT) section: a line must be SPR= n : k : stiffness or SKEW= n : degrees (a blank "
       "line, or END missing)" + at(32, "SPRING= 2 : 2 : 5.0")},
      {"weight of a type twice", frame("NODE= 3 : 1 : 10.0", "(WEIGHT)\nTYP= 1 : 1.0\nTYP= 1 : 2.0\nEND\n"),
       "(WEIGHT) section: section type 1 has a weight already" + at(33, "TYP= 1 : 2.0")},
      {"sections out of order",
       frame("NODE= 3 : 1 : 10.0", "(WEIGHT)\nTYP= 1 : 1.0\nEND\n(RELEASE)\nEND\n"),
       "(RELEASE) must come before the sections that follow it: (RELEASE), (SUPPORT), "
       "(WEIGHT), each at most once, after the (LOAD) section's END" + at(34, "(RELEASE)")},
  };
  for (const StopCase& c : cases) {
    // The trace puts the name of the case into a failure message, which the long model texts would
    // not make clear.
    SCOPED_TRACE(c.name);
    Sandbox sb;
    EXPECT_EQ(read_model(sb, c.text.text()), "stop");
    // The complete stop line is compared, so a right message with a wrong line number fails.
    EXPECT_EQ(sb.stop_line, "corvane: stopped: " + c.line);
  }
}

// A truss refuses a release line but not the (RELEASE) section itself, so the family is checked on
// the lines and not on the header.
TEST(ModelSections, EmptySectionsAreAllowedInEitherFamily) {
  for (const char* lib : {"B2D_LIN", "T2D_LIN"}) {
    SCOPED_TRACE(lib);
    ModelText t = frame("NODE= 3 : 1 : 10.0", "(RELEASE)\nEND\n(SUPPORT)\nEND\n(WEIGHT)\nEND\n");
    t.system = std::string("(SYSTEM)\nELE_LIB = ") + lib +
               "\nCODE = XY\nMENTS = 2\nNODES = 3\nNSECTS = 1\nEND\n";
    Sandbox sb;
    EXPECT_EQ(read_model(sb, t.text()), "") << sb.stop_line;
    // A null pointer stands for an element without releases, so a caller has to test it before
    // looking at the end codes.
    EXPECT_EQ(sb.s.m.releases(1), nullptr);
    EXPECT_TRUE(sb.s.m.SPRINGS.empty());
  }
}

TEST(ModelSections, ReadsEveryFormIntoTheStore) {
  Sandbox sb;
  // Member 1 lies along X, where local and global axes agree; member 2 runs up Y, where they
  // differ. The global forms PNTG and PATG are put on member 2 so that a missing rotation would
  // show.
  const ModelText t = frame(
      "PNT= 1 : 1.5 : 2 -3 4\nPNTG= 2 : 1.0 : 5 0 0\nPAT= 1 : 0.5 2.5 : 1 -2 3 -4\n"
      "PATG= 2 : 0 3 : 1 0 2 0\nGRAV= 0 -1\nGRAV= 0.5 0\nDSP= 1 : 2 : -0.01",
      "(RELEASE)\nELE= 2 : 001 000\nEND\n(SUPPORT)\nSPR= 3 : 1 : 2500.0\nSKEW= 1 : 30.0\nEND\n"
      "(WEIGHT)\nTYP= 1 : 0.785\nEND\n");
  ASSERT_EQ(read_model(sb, t.text()), "") << sb.stop_line;
  const Model& m = sb.s.m;
  const LoadState& ls = m.case1();
  // The two GRAV= lines are not among these four: they go to GRAVITY and become loads along the
  // members later. The entries are in the order of the file.
  ASSERT_EQ(ls.MEMBER_LOADS.size(), 4u);
  EXPECT_EQ(ls.MEMBER_LOADS[0].load.fy, -3.0);
  EXPECT_EQ(ls.MEMBER_LOADS[0].load.m, 4.0);
  // Member 2 runs up +Y: a global X force is across it towards −y.
  EXPECT_NEAR(ls.MEMBER_LOADS[1].load.fy, -5.0, 1e-15);
  EXPECT_NEAR(ls.MEMBER_LOADS[1].load.fx, 0.0, 1e-15);
  EXPECT_EQ(ls.MEMBER_LOADS[2].load.b, 2.5);
  EXPECT_EQ(ls.MEMBER_LOADS[2].load.qb, -4.0);
  // PATG's X intensity is per unit of the projection on Y: the whole member's length here.
  EXPECT_NEAR(ls.MEMBER_LOADS[3].load.qa, -1.0, 1e-15);
  // The intensity grows from 1 to 2 along X and turns into -1 to -2 along local y, in the same way
  // as the point load above.
  EXPECT_NEAR(ls.MEMBER_LOADS[3].load.qb, -2.0, 1e-15);
  ASSERT_EQ(ls.GRAVITY.size(), 2u);
  // Self-weight joins the loads along each member: member 1 has its two lines and its weight.
  ASSERT_NE(ls.spans(1), nullptr);
  // Both GRAV= lines together give one load per member, which is why the count is 3 and not 4. It
  // stands last, so back() finds it.
  EXPECT_EQ(ls.spans(1)->size(), 3u);
  // The directions of the two lines add up to (0.5, -1) and are multiplied by the weight 0.785.
  // Member 1 lies along X, so the part across it is -0.785 and the part along it 0.3925.
  EXPECT_NEAR(ls.spans(1)->back().qa, -0.785, 1e-15);
  EXPECT_NEAR(ls.spans(1)->back().pa, 0.5 * 0.785, 1e-15);
  // The arguments are the node and its slot, here Y of the restrained node 1; the value keeps its
  // sign.
  EXPECT_EQ(ls.prescribed(1, 2), -0.01);
  ASSERT_NE(m.releases(2), nullptr);
  // The array counts from 0 in the order N V M at A and then at B, so the third digit of "001 000"
  // is r[2].
  EXPECT_TRUE(m.releases(2)->r[2]);
  EXPECT_EQ(m.releases(1), nullptr);
  // The released end of member 2 (A, at node 2) carries none of its loads' moment.
  EXPECT_EQ(ls.EQVLOAD(2, 3), 0.0);
  ASSERT_EQ(m.SPRINGS.size(), 1u);
  EXPECT_EQ(m.SPRINGS[0].k, 2500.0);
  ASSERT_NE(m.skew(1), nullptr);
  // The file gives degrees, and the stored skew holds the cosine: 30 degrees gives sqrt(3) / 2,
  // about 0.866.
  EXPECT_NEAR(m.skew(1)->cos, std::sqrt(3.0) / 2.0, 1e-15);
  // As with releases, a node without a SKEW= line gives a null pointer.
  EXPECT_EQ(m.skew(2), nullptr);
  // The console echoes the sections' lines as it echoes those of (NODE) to (DOF).
  for (const char* record : {" element <    2>   released (N V M) at A: 001  at B: 000\r\n",
                             "   node#:    3 dof#: 1  spring stiffness:  0.25000E+04\r\n",
                             "   node#:    1 skewed axes, degrees:  0.30000E+02\r\n",
                             " sectyp #:  1    weight per unit length= 0.78500E+00\r\n"}) {
    // The records are looked for anywhere in the console text. The \r\n at the end makes sure that
    // nothing follows the value on its line, and the widths of the numbers are part of the match.
    EXPECT_NE(std::string::npos, sb.io.console.find(record)) << record;
  }
}

}  // namespace
}  // namespace corvane::testing

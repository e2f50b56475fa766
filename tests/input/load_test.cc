// (LOAD): the classification of its lines, nodal, equation and element loads, the fixed-end
// forces of the worked example, the PVEC listing with its threshold and pauses.
#include "input/load.h"

#include <gtest/gtest.h>

#include <string>

#include "model_text.h"

namespace corvane::testing {
namespace {

// The PVEC listing of the (LOAD) section.
std::string load_list(const std::string& console) {
  // The text between the two records is the listing alone, so an empty result means that no
  // equation was listed.
  return between(console, " (LOAD) being processed\r\n", "  (QUIT) detected");
}

// Element 1 is 4 long and lies along X, element 2 is 3 long and runs up Y. One is loaded in global
// and the other in local axes, so both conversions to the global fixed-end forces are covered.
TEST(ReadLoad, WorkedExampleOfElementLoads) {
  ModelText t;
  t.load = "(LOAD)\nNODE= 3 : 1 : 10.0\nELE= 1 GBL : 0.0 -2.0 0.0 -2.0\n"
           "ELE= 2 LCL : 0.0 -1.5 0.0 -1.5\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  const Model& m = sb.s.m;
  // For intensity 2 over length 4 the end force is 2 * 4 / 2 = 4 and the end moment 16 * (3 * 2 +
  // 2 * 2) / 60 = 2.6667. The values are left as expressions because they are compared exactly
  // below; a rounded decimal would not match.
  const double row1[6] = {0.0, 4.0, 16.0 * 10.0 / 60.0, 0.0, 4.0, -(16.0 * 10.0 / 60.0)};
  // Element 2 has 1.5 * 3 / 2 = 2.25 at each end. Its local y axis points to -X, so the load
  // pushes towards +X and the end forces holding it are -2.25 in the X slots.
  const double row2[6] = {-2.25, 0.0, 9.0 * 7.5 / 60.0, -2.25, 0.0, -(9.0 * 7.5 / 60.0)};
  for (int j = 1; j <= 6; ++j) {
    EXPECT_EQ(m.case1().EQVLOAD(1, j), row1[j - 1]) << j;
    EXPECT_EQ(m.case1().EQVLOAD(2, j), row2[j - 1]) << j;
  }
  EXPECT_NEAR(m.case1().EQVLOAD(1, 3), 2.666667, 5e-7);
  EXPECT_EQ(m.case1().GBLLOAD(1, 2), -2.0);
  EXPECT_EQ(m.case1().LCLLOAD(2, 4), -1.5);
  // PVEC is the nodal load minus the fixed-end forces. Equations 1 to 3 belong to node 2 and 4 to
  // 6 to node 3, so equation 4 is 10 - (-2.25) = 12.25 and equation 3 is 2.666667 - 1.125 =
  // 1.541667.
  const double pvec[6] = {2.25, -4.0, 1.541667, 12.25, 0.0, 1.125};
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(m.case1().PVEC(i), pvec[i - 1], 5e-7) << i;
  // The comparison is exact, so the order of the two subtractions counts: summing the elements in
  // another order could change the last bit.
  EXPECT_EQ(m.case1().PVEC(3), (0.0 - row1[5]) - row2[2]);  // element 1 first, then element 2
  // Equation 5 is zero and therefore missing from the listing, while the numbers of the others
  // stay those of their equations.
  EXPECT_EQ(load_list(sb.io.console),
            crlf(" nonzero PVEC(    1) =    0.22500E+01\n"
                 " nonzero PVEC(    2) =   -0.40000E+01\n"
                 " nonzero PVEC(    3) =    0.15417E+01\n"
                 " nonzero PVEC(    4) =    0.12250E+02\n"
                 " nonzero PVEC(    6) =    0.11250E+01\n"));
}

TEST(ReadLoad, LinesAddUpAndLoadsOnNoEquationAreDropped) {
  ModelText t;
  // The lines also vary in form: the second colon of a NODE= line may be left out, and GBL or LCL
  // may stand before or after the values.
  t.load = "(LOAD)\nNODE= 3 : 2 : 1.5\nNODE= 3 : 2   2.5\nNODE= 1 : 1 : 99.0\n"
           "ELE= 1 : 0 0 0 0 GBL\nELE= 1 GBL : 1 2 3 4\nELE= 1 GBL LCL: 1 1 1 1\n"
           "ELE= 2 LCL : 0 -1 0 -1\nELE= 2 : 0 -1 0 -1 LCL\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  const Model& m = sb.s.m;
  // The three global lines of element 1 add up slot by slot: 0 + 1 + 1 = 2 in the first and 0 + 4
  // + 1 = 5 in the fourth.
  EXPECT_EQ(m.case1().GBLLOAD(1, 1), 2.0);
  EXPECT_EQ(m.case1().GBLLOAD(1, 4), 5.0);
  EXPECT_EQ(m.case1().LCLLOAD(1, 2), 0.0);  // a line with GBL and LCL is a global load
  EXPECT_EQ(m.case1().LCLLOAD(2, 2), -2.0);
  EXPECT_EQ(m.case1().LCLLOAD(2, 4), -2.0);
  // Node 3's Y load (4.0) minus element 2's fixed-end force in Y (cos = 0: none).
  EXPECT_EQ(m.case1().PVEC(5), 4.0);
}

TEST(ReadLoad, ListingThresholdIsSinglePrecisionOneEMinus16) {
  ModelText t;
  // The single-precision value nearest to 1E-16 is about 1.000000017E-16. As a double, 1.0E-16
  // lies below it and 1.00000002E-16 above it, so a double-precision threshold would not separate
  // the pairs in this way. The negative loads show that the magnitude is compared.
  t.load = "(LOAD)\nNODE= 2 : 1 : 1.0E-16\nNODE= 2 : 2 : 1.00000002E-16\n"
           "NODE= 3 : 1 : -1.00000002E-16\nNODE= 3 : 3 : -1.0E-16\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  EXPECT_EQ(load_list(sb.io.console),
            crlf(" nonzero PVEC(    2) =    0.10000E-15\n"
                 " nonzero PVEC(    4) =   -0.10000E-15\n"));
}

TEST(ReadLoad, EmptySectionListsNothing) {
  ModelText t;
  t.load = "(LOAD)\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  EXPECT_EQ(load_list(sb.io.console), "");
  // An empty section still leaves PVEC in place for all six equations, filled with zeros.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(sb.s.m.case1().PVEC(i), 0.0);
}

TEST(ReadLoad, ElementOfZeroLengthIsSkipped) {
  ModelText t;
  // Nodes 2 and 3 coincide, so element 2 has no length and no direction from which end forces
  // could be worked out.
  t.node = "(NODE)\nNODE= 1 : 0.0  0.0\nNODE= 2 : 4.0  0.0\nNODE= 3 : 4.0  0.0\nEND\n";
  t.load = "(LOAD)\nELE= 2 GBL : 1 1 1 1\nELE= 2 LCL : 1 1 1 1\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(sb.s.m.case1().EQVLOAD(2, j), 0.0) << j;
  // The intensity is stored although no end forces come from it; skipping the element does not
  // discard its input.
  EXPECT_EQ(sb.s.m.case1().GBLLOAD(2, 1), 1.0);
  EXPECT_EQ(load_list(sb.io.console), "");
}

TEST(ReadLoad, Failures) {
  struct Row {
    // A null pointer keeps the section of the default ModelText.
    const char* system;  // nullptr: the default
    const char* load;
    std::string last;
  };
  const char* kTruss = "(SYSTEM)\nELE_LIB=T2D_LIN\nMENTS=2\nNODES=3\nNSECTS=1\nEND\n";
  const char* kElementForm = "(SYSTEM)\nINPNEQ=1\nMENTS=2\nNODES=3\nNSECTS=1\nEND\n";
  // Many rows leave out END because reading stops earlier. Several carry a second fault to fix the
  // order of the checks: in "ELE= 3 GBL : x" the element number is refused before the x is read as
  // a value. "SELECT NODE" is taken for an element line, since the letters ELE inside SELECT are
  // enough and are looked for before NODE. Lower-case "node=" is not recognised.
  const Row rows[] = {
      {nullptr, "(LOAD )\n", " error:(LOAD) missed !\r\n"},
      {kTruss, "(LOAD)\nELE= 1 GBL : 1 1 1 1\n", " error: \"ELE=\" only for B2D_LIN/(LOAD)\r\n"},
      {kTruss, "(LOAD)\nNODE= 1 : 1 : 1\nSELECT NODE\n",
       " error: \"ELE=\" only for B2D_LIN/(LOAD)\r\n"},
      {kElementForm, "(LOAD)\nNODE= 1 : 1 : 1\n", " error: \"NODE=\" not for INPNEQ=1/(LOAD)\r\n"},
      {nullptr, "(LOAD)\nNEQ= 1 : 1\n", " error: \"NEQ=\" not  for INPNEQ=0/(LOAD)\r\n"},
      {nullptr, "(LOAD)\n\n", " error: \"ELE=\"or\"NODE=\"or\"NEQ=\"missed/(LOAD)\r\n"},
      {nullptr, "(LOAD)\nnode= 3 : 1 : 1\n",
       " error: \"ELE=\"or\"NODE=\"or\"NEQ=\"missed/(LOAD)\r\n"},
      {nullptr, "(LOAD)\nELE= 1 : 0 1 0 1\n", " error: line not acceptable /(LOAD)\r\n"},
      {kElementForm, "(LOAD)\nELE= 1 : 0 1 0 1\n", " error: line not acceptable /(LOAD)\r\n"},
      {nullptr, "(LOAD)\nELE= 3 GBL : x\n", " error: element# out of range/(LOAD)\r\n"},
      {nullptr, "(LOAD)\nELE= 0 LCL : x\n", " error: element# out of range/(LOAD)\r\n"},
      {nullptr, "(LOAD)\nNODE= 4 : x : 1\n", " error: node# out of range/(LOAD)\r\n"},
      {nullptr, "(LOAD)\nNODE= 3 : 4 : x\n", " error: dof# out of range/(LOAD)\r\n"},
      {nullptr, "(LOAD)\nNODE= 3 : 0 : x\n", " error: dof# out of range/(LOAD)\r\n"},
      {nullptr, "(LOAD)\nNODE= 3 : 1.0 : 1\n", "  error:\t\".\"\tunacceptable/GET_INT\r\n"},
      {nullptr, "(LOAD)\nELE= 1 GBL : 1 1 1\n", " error:STRING not detected /GET_EQ_VAL\r\n"},
  };
  for (const Row& r : rows) {
    ModelText t;
    if (r.system != nullptr) t.system = r.system;
    // This compares pointers, not text, which works because the rows hold the very pointer
    // kElementForm. That form needs equation numbers for each element instead of codes for each
    // node.
    if (r.system == kElementForm) {
      t.dof = "(DOF)\nELE= 1 : 0 0 0 1 2 3\nELE= 2 : 1 2 3 4 5 6\nEND\n";
    }
    t.load = r.load;
    Sandbox sb;
    EXPECT_EQ(read_model(sb, t.text()), "stop") << r.load;
    EXPECT_EQ(last_record(sb.io.console), r.last) << r.load;
  }
}

TEST(ReadLoad, ListingPausesAfterThe20thAnd41stEntry) {
  // Sixteen nodes in a row with node 1 fixed leave 15 * 3 = 45 equations, enough for two pauses in
  // one listing.
  ModelText t;
  t.system = "(SYSTEM)\nMENTS=15\nNODES=16\nNSECTS=1\nEND\n";
  t.node = "(NODE)\n";
  t.dof = "(DOF)\n";
  t.ele = "(ELE)\n";
  t.load = "(LOAD)\n";
  for (int n = 1; n <= 16; ++n) {
    t.node += "NODE= " + std::to_string(n) + " : " + std::to_string(n) + " 0\n";
    // Code 000 restrains node 1 and 111 frees the others, so node n has equations 3(n - 2) + 1 to
    // 3(n - 2) + 3.
    t.dof += "NODE= " + std::to_string(n) + (n == 1 ? " : 000\n" : " : 111\n");
    if (n < 16) {
      t.ele += "ELE= " + std::to_string(n) + " : " + std::to_string(n) + " " +
               std::to_string(n + 1) + " 1\n";
    }
    if (n > 1) {
      for (int k = 1; k <= 3; ++k) {
        // Node 2 has no Y load: 44 of the 45 entries are listed, equation 2 is skipped.
        if (n == 2 && k == 2) continue;
        t.load += "NODE= " + std::to_string(n) + " : " + std::to_string(k) + " : 1.0\n";
      }
    }
  }
  t.node += "END\n";
  t.dof += "END\n";
  t.ele += "END\n";
  t.load += "END\n";
  Sandbox sb;
  // The pauses wait for a line from the keyboard, so the test has to supply one whenever it is
  // asked.
  sb.io.endless_keyboard = true;
  sb.input(t.text());
  std::size_t before = 0;
  EXPECT_EQ(sb.run([&](Session& s) {
    InputFile in(s.io, kInputFile);
    // The sections ahead of (LOAD) are read while INWAIT is still 0, so that they add no pauses to
    // the count taken below.
    read_sections(s, in, 6);
    s.m.INWAIT = 1;  // for (LOAD) alone
    // Taken after the earlier sections and before (LOAD), so the difference at the end counts the
    // Enter strikes of this listing alone.
    before = sb.io.lines_read;
    read_load(s, in);
    complete_loads(s);  // the loads are listed once the sections after (LOAD) are read
  }), "");
  const std::string& c = sb.io.console;
  const std::string prompt = "   corvane is waiting for your enter key strike....\r\n";
  // With equation 2 skipped, the 20th entry is equation 21 and the 41st is equation 42. The pauses
  // thus follow the number of listed entries, not the equation numbers.
  EXPECT_NE(c.find(" nonzero PVEC(   21) =    0.10000E+01\r\n" + prompt), std::string::npos);
  EXPECT_NE(c.find(" nonzero PVEC(   42) =    0.10000E+01\r\n" + prompt), std::string::npos);
  // Two lines read means that there was no further pause, not even at the end of the 44 entries.
  EXPECT_EQ(sb.io.lines_read - before, 2u);
}

}  // namespace
}  // namespace corvane::testing

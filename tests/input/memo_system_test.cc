// (MEMO) and (SYSTEM): the memo echo, the defaults, every kind of keyword line with its echo,
// the closing-line rules and the first sizing step.
#include "input/memo_system.h"

#include <gtest/gtest.h>

#include <string>

#include "model_text.h"

namespace corvane::testing {
namespace {

// The console records between "(SYSTEM) being processed" and "reading.....(NODE)".
std::string system_echo(const std::string& console) {
  // Cutting at the next section's heading leaves the keyword echo alone, so an extra or missing
  // record shows up in the comparison.
  return between(console, "  (SYSTEM) being processed \r\n", "  reading.....(NODE)");
}

TEST(ReadMemo, LinesEchoedIn75ColumnsUntilEndAndSixBlanks) {
  // With END in the last three of the 75 columns no six blanks follow it within them, so this line
  // is text and is echoed.
  const std::string end73 = std::string(72, '-') + "END";  // END in columns 73 to 75
  ModelText t;
  // The first line is 80 characters long and loses "bcdef" in the echo. The empty line comes out
  // as 75 blanks. "THE END" closes the section although END is not its first word, and is not
  // echoed itself.
  t.memo = "(MEMO)\n" + std::string(75, 'a') + "bcdef\n\n" + end73 + "\nTHE END\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  const std::string a75 = "  " + std::string(75, 'a') + "\n";
  const std::string blank = "  " + std::string(75, ' ') + "\n";
  const std::string dash = "  " + std::string(72, '-') + "END\n";
  EXPECT_NE(sb.io.console.find(crlf("  (MEMO) being processed\n" + a75 + blank + dash +
                                    "     closed: C:\\corvane\\corvane_out.txt\n")),
            std::string::npos);
  const std::string head = " +---(MEMO)" + std::string(65, '-') + "+\n";
  const std::string report = sb.report();
  // The report is compared from the memo heading to its end, so anything written after the memo
  // would fail the test. If the heading were absent, substr would throw, since find returns npos.
  EXPECT_EQ(report.substr(report.find(crlf(head))), crlf(head + a75 + blank + dash));
}

// With no MENTS, NODES or NSECTS the counts are 0, so each later section has to be empty as well.
TEST(ReadSystem, DefaultsWithOnlyTheClosingLine) {
  ModelText t;
  t.system = "(SYSTEM)\nEND\n";
  t.node = "(NODE)\nEND\n";
  t.ele = "(ELE)\nEND\n";
  t.sectyp = "(SECTYP)\nEND\n";
  t.dof = "(DOF)\nEND\n";
  t.load = "(LOAD)\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  const Model& m = sb.s.m;
  EXPECT_EQ(m.ELE_LIB, "B2D_LIN");
  EXPECT_EQ(m.CODE, "XY");
  EXPECT_EQ(m.NCGDEF, 10);
  EXPECT_EQ(m.SCGDEF, 10.0);
  EXPECT_EQ(m.MENTS + m.NODES + m.NSECTS + m.INPNEQ + m.INWAIT + m.IPHIDN, 0);
  EXPECT_EQ(m.NNODEL, 2);
  EXPECT_EQ(m.NDOFEL, 6);
  // Sizing with a count of 0 still creates the arrays. exists() and a row count of 0 are different
  // states, and later code can rely on the array being there.
  EXPECT_TRUE(m.IENODE.exists());
  EXPECT_EQ(m.IENODE.rows(), 0);
  EXPECT_TRUE(m.case1().EQVLOAD.exists());
  // The element matrix takes its size from the element type, 2 nodes with 3 slots each, and not
  // from the number of elements.
  EXPECT_EQ(m.ELEK.rows(), 6);
  EXPECT_EQ(m.NDOFS, 0);
  EXPECT_TRUE(m.SYSK.exists());
  // Defaults are set silently; the echo is for keywords given in the file.
  EXPECT_EQ(system_echo(sb.io.console), "");
}

TEST(ReadSystem, KeywordLinesAndTheirEcho) {
  ModelText t;
  // A name counts by its first six characters, so "NSECTS2" sets NSECTS, while "MENTSX" is a
  // keyword of its own. With both XY and PL on the line, CODE becomes PL. Names beginning with a
  // capital I, M or N are echoed as integers and XYZ or SCGDEF as reals. An integer may have an
  // exponent: "1E1" gives 10. "IPSEND=1" closes the section because END occurs in it, so it is
  // neither echoed nor stored.
  t.system =
      "(SYSTEM)\n"
      "ELE_LIB = T2D_LIN\n"
      "CODE= XY and PL\n"
      "NSECTS2=3\n"
      "MENTSX=5\n"
      "XYZ=1.5\n"
      "  MENTS   =   2   and more words\n"
      "NODES=25 ! a remark\n"
      "NODES=3\n"
      "SCGDEF=20\n"
      "IPHIDN=-1\n"
      "NCGDEF=1E1\n"
      "ipsysk=4\n"
      "IPSEND=1\n";
  t.node = "(NODE)\nNODE= 1 : 0 0\nNODE= 2 : 4 0\nNODE= 3 : 4 3\nEND\n";
  t.ele = "(ELE)\nELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 2\nEND\n";
  // NSECTS ends up as 3, so three section types are given here, though the elements use two.
  t.sectyp = "(SECTYP)\nTYP= 1 : 1 0\nTYP= 2 : 1 0\nTYP= 3 : 1 0\nEND\n";
  t.dof = "(DOF)\nNODE= 1 : 000\nNODE= 2 : 110\nNODE= 3 : 111\nEND\n";
  t.load = "(LOAD)\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  // NODES is echoed twice, once for each line, because a value is echoed when it is read and not
  // after the section is complete. The blanks after the reals are part of the record.
  EXPECT_EQ(system_echo(sb.io.console),
            crlf("  ELE_LIB := T2D_LIN\n"
                 "   CODE   := PL\n"
                 "   NSECTS :=            3\n"
                 "   MENTSX :=            5\n"
                 "   XYZ    :=    1.50000000000000     \n"
                 "   MENTS  :=            2\n"
                 "   NODES  :=           25\n"
                 "   NODES  :=            3\n"
                 "   SCGDEF :=    20.0000000000000     \n"
                 "   IPHIDN :=           -1\n"
                 "   NCGDEF :=           10\n"
                 "   ipsysk :=    4.00000000000000     \n"));
  const Model& m = sb.s.m;
  EXPECT_EQ(m.ELE_LIB, "T2D_LIN");
  EXPECT_EQ(m.CODE, "PL");
  EXPECT_EQ(m.NSECTS, 3);
  EXPECT_EQ(m.MENTS, 2);
  EXPECT_EQ(m.NODES, 3);  // the last value wins
  EXPECT_EQ(m.SCGDEF, 20.0);
  EXPECT_EQ(m.IPHIDN, -1);
  EXPECT_EQ(m.IPSYSK, 0);  // a lower-case keyword is real-typed and sets nothing
  // A truss element has 2 slots at each of its 2 nodes, which gives 4 for the element matrix and
  // for the columns of NEQELE.
  EXPECT_EQ(m.NDOFEL, 4);
  EXPECT_EQ(m.ELEK.rows(), 4);
  EXPECT_EQ(m.NEQELE.cols(), 4);
  // Element loads are for beams, so these arrays are not created at all for a truss; code that
  // uses them has to ask exists() first.
  EXPECT_FALSE(m.case1().EQVLOAD.exists());
  EXPECT_FALSE(m.case1().GBLLOAD.exists());
  EXPECT_FALSE(m.case1().LCLLOAD.exists());
}

TEST(ReadSystem, Failures) {
  struct Row {
    const char* system;
    std::string last;  // the last console record
  };
  // A name that is not 7 characters long is refused on its own line, whereas the unknown "B2D_LIX"
  // is found once the section is closed. The rows with several faults fix the order of those
  // closing checks: ELE_LIB, then INPNEQ, then NCGDEF. NCGDEF below 1 is a fault if ICGDEF or
  // ICGXLS is switched on.
  const Row rows[] = {
      {"(SYSTEM\n", "  error: (SYSTEM) missed!\r\n"},
      {"(SYSTEM)\nMENTS=2\n\n", "  error: \"=\" missed/(SYSTEM) \r\n"},
      {"(SYSTEM)\nMENTS 2\n", "  error: \"=\" missed/(SYSTEM) \r\n"},
      {"(SYSTEM)\nELE_LIB = T2D_LIN truss\n", " error: ELE_LIB not 7 characters /(SYSTEM)\r\n"},
      {"(SYSTEM)\nELE_LIB = T2D\n", " error: ELE_LIB not 7 characters /(SYSTEM)\r\n"},
      {"(SYSTEM)\nELE_LIB =\n", " error: ELE_LIB not 7 characters /(SYSTEM)\r\n"},
      {"(SYSTEM)\nCODE = xy\n", " error: \"CODE=\" incorrect/(SYSTEM) \r\n"},
      {"(SYSTEM)\nELE_LIB = B2D_LIX\nEND\n", " error: ELE_LIB not identified in (SYSTEM)\r\n"},
      {"(SYSTEM)\nIPSYSK=1.0\n", "  error:\t\".\"\tunacceptable/GET_INT\r\n"},
      {"(SYSTEM)\n = 5\n", " error: no string detected/GET_NAME_EQ\r\n"},
      {"(SYSTEM)\nMENTS =\n", " error:STRING not detected /GET_EQ_VAL\r\n"},
      {"(SYSTEM)\nSCGDEF = 1.5x\n", " x error: not integer/NUMB\r\n"},
      {"(SYSTEM)\nINPNEQ=2\nEND\n", " error: INPNEQ not 0 or 1/(SYSTEM)\r\n"},
      {"(SYSTEM)\nINPNEQ=-1\nNCGDEF=0\nICGDEF=1\nEND\n", " error: INPNEQ not 0 or 1/(SYSTEM)\r\n"},
      {"(SYSTEM)\nNCGDEF=0\nICGDEF=1\nEND\n", " error: NCGDEF<1/(SYSTEM)\r\n"},
      {"(SYSTEM)\nNCGDEF=-3\nICGXLS=2\nEND\n", " error: NCGDEF<1/(SYSTEM)\r\n"},
      {"(SYSTEM)\nELE_LIB = B2D_LIX\nINPNEQ=5\nEND\n",
       " error: ELE_LIB not identified in (SYSTEM)\r\n"},
  };
  for (const Row& r : rows) {
    ModelText t;
    t.system = r.system;
    Sandbox sb;
    EXPECT_EQ(read_model(sb, t.text()), "stop") << r.system;
    EXPECT_EQ(last_record(sb.io.console), r.last) << r.system;
    // IENODE is created in the sizing step, so its absence shows that no array was sized from
    // refused values.
    EXPECT_FALSE(sb.s.m.IENODE.exists()) << r.system;  // stopped before the sizing
  }
}

TEST(ReadSystem, NcgdefBelowOneIsAcceptedWhenNeitherExportIsOn) {
  ModelText t;
  // ICGINI=1 is set to show that it does not bring in the check on NCGDEF, unlike ICGDEF and
  // ICGXLS.
  t.system = "(SYSTEM)\nMENTS=2\nNODES=3\nNSECTS=1\nNCGDEF=0\nICGINI=1\nEND\n";
  Sandbox sb;
  sb.input(t.text());
  EXPECT_EQ(sb.run([](Session& s) {
    // Only the input stage: the initial CG file is not written here.
    read_input(s);
  }), "");
  // The 0 is kept as given and not replaced by the default of 10.
  EXPECT_EQ(sb.s.m.NCGDEF, 0);
}

}  // namespace
}  // namespace corvane::testing

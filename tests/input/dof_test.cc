// (DOF): the node form with free, restrained and linked codes, the element form, PUT_NEQELE,
// the echoes with the Shift-JIS summary, the completeness checks and the pauses.
#include "input/dof.h"

#include <gtest/gtest.h>

#include <string>

#include "model_text.h"

namespace corvane::testing {
namespace {

// "   " + "number of system DOFs" in Shift-JIS + " (NDOFS) =".
const std::string kSummaryText = "   \x8c\x6e\x8e\xa9\x97\x52\x93\x78\x82\xcc\x90\x94 (NDOFS) =";
// " error: " + "not a three-character code" in Shift-JIS + "/(DOF)".
const std::string kCodeMessage = " error: \x94\xf1" "3" "\x95\xb6\x8e\x9a\xba\xb0\xc4\xde/(DOF)";

// The summary records of the (DOF) section, with the NDOFS field given.
std::string summary(const std::string& ndofs) {
  const std::string hyphens = "  " + std::string(39, '-') + "\n";
  return crlf(hyphens + kSummaryText + ndofs + "\n" + hyphens);
}

// The echo of the (DOF) section.
std::string dof_echo(const std::string& console) {
  return between(console, "  (DOF) being processed \r\n", "  reading.....(LOAD)");
}

TEST(ReadDof, ShiftJisTextsAre25Bytes) {
  EXPECT_EQ(kSummaryText.size(), 25u);
  EXPECT_EQ(kCodeMessage.size(), 25u);
}

TEST(ReadDof, NodeFormWithLinkedDofs) {
  ModelText t;
  t.system = "(SYSTEM)\nMENTS=3\nNODES=4\nNSECTS=1\nEND\n";
  t.node = "(NODE)\nNODE= 1 : 0 0\nNODE= 2 : 4 0\nNODE= 3 : 4 3\nNODE= 4 : 0 3\nEND\n";
  t.ele = "(ELE)\nELE= 1 : 1 2 : 1\nELE= 2 : 2 4 : 1\nELE= 3 : 3 4 : 1\nEND\n";
  t.dof = "(DOF)\nNODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : A11\nNODE= 4 : A10\nEND\n";
  t.load = "(LOAD)\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  const Model& m = sb.s.m;
  EXPECT_EQ(m.NDOFS, 7);
  // SYSK keeps each column from the first equation an element couples to it: the tops are
  // 1, 1, 1, 1, 4, 4, 1, so 22 entries instead of the 28 of full-height columns.
  EXPECT_EQ(m.LSKYMAX, 22);
  EXPECT_EQ(m.LSKYCOL(7), 16);
  EXPECT_EQ(m.case1().PVEC.size(), 7);
  EXPECT_EQ(dof_echo(sb.io.console),
            crlf("   node #:    1 eqs # for 3 dofs:     0     0     0\n"
                 "   node #:    2 eqs # for 3 dofs:     1     2     3\n"
                 "   node #:    3 eqs # for 3 dofs:     4     5     6\n"
                 "   node #:    4 eqs # for 3 dofs:     4     7     0\n"
                 " element <:    1 >   dof# :    0    0    0    1    2    3\n"
                 " element <:    2 >   dof# :    1    2    3    4    7    0\n"
                 " element <:    3 >   dof# :    4    5    6    4    7    0\n") +
                summary("  7"));
}

TEST(ReadDof, CodesInAnyOrderLettersAcrossPositionsAndOtherCharacters) {
  ModelText t;
  t.dof = "(DOF)\nNODE= 3 : 1B0\nNODE= 1 : abc\nNODE= 2 : xBC\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  const Model& m = sb.s.m;
  // Numbers follow the file order: node 3 first; B links Y of node 3 with Y of node 2.
  const int want[3][3] = {{0, 0, 0}, {0, 2, 3}, {1, 2, 0}};
  for (int n = 1; n <= 3; ++n)
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(m.NEQNOD(n, k), want[n - 1][k - 1]) << n << "," << k;
  EXPECT_EQ(m.NDOFS, 3);
}

TEST(ReadDof, LinkLettersAreMatchedByLetterWhereverTheyStand) {
  // The two-element frame of three nodes, node 1 restrained.
  struct Row {
    const char* dof;
    int neqnod[3][3];
    int ndofs;
  };
  const Row rows[] = {
      // Two letters in the same position are two equations: 6, not 5.
      {"NODE= 1 : 000\nNODE= 2 : A11\nNODE= 3 : B11\n", {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}}, 6},
      // One letter in two positions is one equation: X of node 2 and Y of node 3.
      {"NODE= 1 : 000\nNODE= 2 : A10\nNODE= 3 : 1A0\n", {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}}, 3},
      // Numbers are handed out at the first occurrence in the file, X before Y before
      // rotation, whatever the letter or the node number.
      {"NODE= 2 : BA1\nNODE= 3 : 1AB\nNODE= 1 : C0C\n", {{5, 0, 5}, {1, 2, 3}, {4, 2, 1}}, 5},
  };
  for (const Row& r : rows) {
    ModelText t;
    t.dof = std::string("(DOF)\n") + r.dof + "END\n";
    t.load = "(LOAD)\nEND\n";
    Sandbox sb;
    EXPECT_EQ(read_model(sb, t.text()), "") << r.dof;
    const Model& m = sb.s.m;
    EXPECT_EQ(m.NDOFS, r.ndofs) << r.dof;
    for (int n = 1; n <= 3; ++n) {
      for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(m.NEQNOD(n, k), r.neqnod[n - 1][k - 1]) << r.dof << n << "," << k;
      }
    }
  }
}

TEST(ReadDof, ElementFormTakesTheLargestNumber) {
  ModelText t;
  t.system = "(SYSTEM)\nINPNEQ=1\nMENTS=2\nNODES=3\nNSECTS=1\nEND\n";
  t.dof = "(DOF)\nELE= 2 : 1 2 3 4 5 0\nELE= 1 : 0 0 0 1 2 3\nEND\n";
  t.load = "(LOAD)\nNEQ= 5 : 2.5\nNEQ= 6 : 1.0\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  const Model& m = sb.s.m;
  EXPECT_EQ(m.NDOFS, 5);
  EXPECT_EQ(m.NEQNOD(2, 1), 0);
  EXPECT_EQ(m.case1().PVEC(5), 2.5);
  EXPECT_EQ(dof_echo(sb.io.console),
            crlf(" element <:    1 >   dof# :    0    0    0    1    2    3\n"
                 " element <:    2 >   dof# :    1    2    3    4    5    0\n") +
                summary("  5"));
}

TEST(ReadDof, TrussElementsCarryFourNumbers) {
  ModelText t;
  t.system = "(SYSTEM)\nELE_LIB=T2D_LIN\nMENTS=2\nNODES=3\nNSECTS=1\nEND\n";
  t.dof = "(DOF)\nNODE= 1 : 000\nNODE= 2 : 101\nNODE= 3 : 110\nEND\n";
  t.load = "(LOAD)\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  EXPECT_EQ(dof_echo(sb.io.console),
            crlf("   node #:    1 eqs # for 3 dofs:     0     0     0\n"
                 "   node #:    2 eqs # for 3 dofs:     1     0     2\n"
                 "   node #:    3 eqs # for 3 dofs:     3     4     0\n"
                 " element <:    1 >   dof# :    0    0    1    0\n"
                 " element <:    2 >   dof# :    1    0    3    4\n") +
                summary("  4"));
}

TEST(ReadDof, NoFreeDofGivesEmptyTables) {
  ModelText t;
  t.dof = "(DOF)\nNODE= 1 : 000\nNODE= 2 : 000\nNODE= 3 : 0x0\nEND\n";
  t.load = "(LOAD)\nNODE= 3 : 1 : 10.0\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  EXPECT_EQ(sb.s.m.NDOFS, 0);
  EXPECT_TRUE(sb.s.m.SYSK.exists());
  EXPECT_EQ(sb.s.m.LSKYCOL.size(), 0);
  EXPECT_EQ(sb.s.m.LSKYMAX, 0);
}

TEST(ReadDof, Failures) {
  struct Row {
    const char* system;  // nullptr: the default
    const char* dof;
    std::string last;
  };
  const char* kElementForm = "(SYSTEM)\nINPNEQ=1\nMENTS=2\nNODES=3\nNSECTS=1\nEND\n";
  const Row rows[] = {
      {nullptr, "(dof)\n", " error: (DOF) missed\t!\r\n"},
      {nullptr, "(DOF)\nNOD= 1 : 000\n", " error:\"NODE=\" missed/(DOF)!\r\n"},
      {nullptr, "(DOF)\n\n", " error:\"NODE=\" missed/(DOF)!\r\n"},
      {nullptr, "(DOF)\nNODE= 1 : 1 1 0\n", kCodeMessage + "\r\n"},
      {nullptr, "(DOF)\nNODE= 1 : 11\n", kCodeMessage + "\r\n"},
      {nullptr, "(DOF)\nNODE= 1 : 1100\n", kCodeMessage + "\r\n"},
      {nullptr, "(DOF)\nNODE= 4 : 111\n", " error: node# out of range/(DOF)\r\n"},
      {nullptr, "(DOF)\nNODE= 0 : 1\n", " error: node# out of range/(DOF)\r\n"},
      {nullptr, "(DOF)\nNODE= 1 : 000\nNODE= 2 : 111\nEND\n",
       " error: \"NODE=\" not for all nodes /(DOF)  \r\n"},
      {nullptr, "(DOF)\nNODE= 1 : 000\nNODE= 2 : 111\nNODE= 2 : 111\nEND\n",
       " error: \"NODE=\" not for all nodes /(DOF)  \r\n"},
      {nullptr, "(DOF)\nNODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : 111\nNODE= 3 : 111\nEND\n",
       " error: \"NODE=\" not for all nodes /(DOF)  \r\n"},
      {kElementForm, "(DOF)\nNODE= 1 : 000\n", " error: \"ELE=\" missed/(DOF)!\r\n"},
      {kElementForm, "(DOF)\nELE= 3 : x\n", " error: element# out of range/(DOF)\r\n"},
      {kElementForm, "(DOF)\nELE= 1 : 1 2 3 4 5\n", " error:STRING not detected /GET_EQ_VAL\r\n"},
      {kElementForm, "(DOF)\nELE= 1 : 1 2 3 4 5 6\nEND\n",
       " error:\"ELE=\" not for all elements/(DOF) \r\n"},
  };
  for (const Row& r : rows) {
    ModelText t;
    if (r.system != nullptr) t.system = r.system;
    t.dof = r.dof;
    Sandbox sb;
    EXPECT_EQ(read_model(sb, t.text()), "stop") << r.dof;
    EXPECT_EQ(last_record(sb.io.console), r.last) << r.dof;
  }
  // A repeated element line is accepted; the row it leaves out keeps its zeros.
  ModelText t;
  t.system = kElementForm;
  t.dof = "(DOF)\nELE= 1 : 1 2 3 4 5 6\nELE= 1 : 1 2 3 4 5 7\nEND\n";
  t.load = "(LOAD)\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  EXPECT_EQ(sb.s.m.NDOFS, 7);
  EXPECT_EQ(sb.s.m.NEQELE(2, 1), 0);
}

TEST(PutNeqele, SizeChecksOfTheElementFamilies) {
  struct Row {
    int ndofel;
    const char* last;
  };
  for (Row r : {Row{8, " error: NDF/=NDFS /PUT_NEQELE \r\n"},
                Row{5, " error: MDF/=MDFS /PUT_NEQELE \r\n"},
                Row{2, " error: NDF/=NDFS /PUT_NEQELE \r\n"}}) {
    Sandbox sb;
    Model& m = sb.s.m;
    m.ELE_LIB = "B2D_LIN";
    m.MENTS = 1; m.NODES = 2; m.NNODEL = 2; m.NDOFEL = r.ndofel;
    m.size_after_system();
    m.IENODE(1, 1) = 1; m.IENODE(1, 2) = 2;
    EXPECT_EQ(sb.run(put_neqele), "stop") << r.ndofel;
    EXPECT_EQ(sb.io.console, r.last) << r.ndofel;
  }
}

TEST(ReadDof, EchoPausesEvery20NodesAnd4Elements) {
  ModelText t;
  t.system = "(SYSTEM)\nMENTS=9\nNODES=45\nNSECTS=1\nEND\n";
  t.node = "(NODE)\n";
  t.dof = "(DOF)\n";
  for (int n = 1; n <= 45; ++n) {
    t.node += "NODE= " + std::to_string(n) + " : " + std::to_string(n) + " 0\n";
    t.dof += "NODE= " + std::to_string(n) + " : 111\n";
  }
  t.node += "END\n";
  t.dof += "END\n";
  t.ele = "(ELE)\n";
  for (int e = 1; e <= 9; ++e) {
    t.ele += "ELE= " + std::to_string(e) + " : " + std::to_string(e) + " " +
             std::to_string(e + 1) + " 1\n";
  }
  t.ele += "END\n";
  t.load = "(LOAD)\nEND\n";
  // INWAIT is switched on for (DOF) alone, so that only the pauses of its echoes count.
  Sandbox sb;
  sb.io.endless_keyboard = true;
  sb.input(t.text());
  InputFile in(sb.io, kInputFile);
  std::string console_before_dof;
  EXPECT_EQ(sb.run([&](Session& s) {
    read_sections(s, in, 5);
    s.m.INWAIT = 1;
    console_before_dof = sb.io.console;
    read_dof(s, in);
  }), "");
  const std::string dof = sb.io.console.substr(console_before_dof.size());
  const std::string prompt = "   corvane is waiting for your enter key strike....\r\n";
  EXPECT_NE(dof.find("   node #:   20 eqs # for 3 dofs:    58    59    60\r\n" + prompt),
            std::string::npos);
  EXPECT_NE(dof.find("   node #:   40 eqs # for 3 dofs:   118   119   120\r\n" + prompt),
            std::string::npos);
  EXPECT_NE(dof.find(" element <:    4 >   dof# :   10   11   12   13   14   15\r\n" + prompt),
            std::string::npos);
  EXPECT_NE(dof.find(" element <:    8 >   dof# :   22   23   24   25   26   27\r\n" + prompt),
            std::string::npos);
  EXPECT_EQ(sb.io.lines_read, 4u);
  EXPECT_NE(dof.find(" (NDOFS) =135\r\n"), std::string::npos);
}

}  // namespace
}  // namespace corvane::testing

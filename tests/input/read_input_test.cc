// The input file and its section walk: the console of a whole model, comments, the header
// rule, the 80-column rule, the end of the file, and the pauses after each section.
#include "input/read_input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "input/fields.h"
#include "model_text.h"

namespace corvane::testing {
namespace {

// The console of the input stage for the two-element frame.
const char* const kExampleConsole =
    "   .........unit is now connected.\n"
    "  opened : C:\\corvane\\corvane_inp.txt\n"
    "  reading: C:\\corvane\\corvane_inp.txt\n"
    "  reading.....(MEMO)\n"
    "  first opened: C:\\corvane\\corvane_out.txt\n"
    "  (MEMO) being processed\n"
    "  two-element frame, sway load at the top                                    \n"
    "     closed: C:\\corvane\\corvane_out.txt\n"
    "  reading...(SYSTEM)\n"
    "  (SYSTEM) being processed \n"
    "  ELE_LIB := B2D_LIN\n"
    "   CODE   := XY\n"
    "   MENTS  :=            2\n"
    "   NODES  :=            3\n"
    "   NSECTS :=            1\n"
    "  reading.....(NODE)\n"
    "  (NODE) being processed\n"
    "   node#:    1 (X,Y) :  0.00000E+00  0.00000E+00\n"
    "   node#:    2 (X,Y) :  0.40000E+01  0.00000E+00\n"
    "   node#:    3 (X,Y) :  0.40000E+01  0.30000E+01\n"
    "  reading.....(ELE)\n"
    "  (ELE) being processed\n"
    " element <    1>       node A & B:    1    2       sectyp:  1\n"
    " element <    2>       node A & B:    2    3       sectyp:  1\n"
    "  reading...(SECTYP)\n"
    "  (SECTYP) being processed \n"
    " sectyp #:  1    EA= 0.20000E+05     EI=: 0.15000E+04\n"
    "  reading......(DOF)\n"
    "  (DOF) being processed \n"
    "   node #:    1 eqs # for 3 dofs:     0     0     0\n"
    "   node #:    2 eqs # for 3 dofs:     1     2     3\n"
    "   node #:    3 eqs # for 3 dofs:     4     5     6\n"
    " element <:    1 >   dof# :    0    0    0    1    2    3\n"
    " element <:    2 >   dof# :    1    2    3    4    5    6\n"
    "  ---------------------------------------\n"
    "   \x8c\x6e\x8e\xa9\x97\x52\x93\x78\x82\xcc\x90\x94 (NDOFS) =  6\n"
    "  ---------------------------------------\n"
    "  reading.....(LOAD)\n"
    " (LOAD) being processed\n"
    " nonzero PVEC(    4) =    0.10000E+02\n"
    "  (QUIT) detected  and  READ_FILE quit\n"
    "  closed: C:\\corvane\\corvane_inp.txt\n";

// Runs the unchanged ModelText through read_input and compares the console and the report file
// character by character, so a changed blank or field width fails here too.
TEST(ReadInput, ConsoleAndReportOfAWholeModel) {
  Sandbox sb;
  // An empty outcome means that read_input returned normally; the failing runs further down give
  // "stop" or a text that begins with "fatal: ".
  EXPECT_EQ(read_model(sb, ModelText{}.text()), "");
  // The numbers in the echo follow from the model. Node 1 has code 000 and gets equation numbers 0
  // 0 0, node 2 gets 1 to 3 and node 3 gets 4 to 6. The load of 10.0 in direction 1 of node 3
  // therefore lands in PVEC(4).
  EXPECT_EQ(sb.io.console, crlf(kExampleConsole));
  // The memo line keeps its trailing blanks: 39 characters of text and 36 blanks fill 75 columns,
  // after two leading blanks.
  EXPECT_EQ(sb.report(),
            crlf(" ****************************************************************************\n"
                 "              <corvane> Ver 18AUG08 for 2D Frame Structures\n"
                 " ****************************************************************************\n"
                 " +---(MEMO)-----------------------------------------------------------------+\n"
                 "  two-element frame, sway load at the top" + std::string(36, ' ') + "\n"));
  EXPECT_EQ(sb.io.lines_read, 0u);  // INWAIT 0: no pause
  EXPECT_FALSE(sb.dir.exists("corvane_ini.dat"));
}

TEST(ReadInput, CommentsAndSurroundingTextDoNotChangeTheModel) {
  ModelText t;
  // The comment mark stands in column 1, which makes the reader skip the whole line. A remark
  // behind leading blanks leaves a blank line instead, which fails as a header in WalkFailures.
  t.memo = "! a comment before the memo\n== (MEMO) ==\nEND\n";
  // ELE_LIB and CODE are left out, and the blanks around the equals signs vary; the section must
  // still give 2 elements and 3 nodes.
  t.system = "!\n(SYSTEM)\nMENTS=2 ! two elements\nNODES = 3!\n! NODES = 9\nNSECTS=1\n"
             "END  ! of (SYSTEM)\n";
  // The END behind the comment mark must not close the section: node 3 comes after it, and its Y
  // of 3.0 is checked below.
  t.node = "=====(NODE)=====  ! the nodes\nNODE= 1 : 0.0  0.0\nNODE= 2 : 4.0  0.0   ! END\n"
           "NODE= 3 : 4.0  3.0\nEND\n";
  t.quit = "! a comment before the end\nthe (QUIT) line\nanything after it is never read\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  const Model& m = sb.s.m;
  EXPECT_EQ(m.MENTS, 2);
  EXPECT_EQ(m.NODES, 3);
  EXPECT_EQ(m.XYNODE(3, 2), 3.0);
  // Nodes 2 and 3 have three free directions each, which gives 2 * 3 = 6.
  EXPECT_EQ(m.NDOFS, 6);
}

TEST(ReadInput, TextPastColumn80IsNeverSeen) {
  const std::string pad(80, ' ');
  ModelText t;
  // "MENTS=2" takes 7 columns and the 73 blanks fill the line up to column 80, so the 9 stands in
  // column 81.
  t.system = "(SYSTEM)\nMENTS=2" + pad.substr(7) + "9 NODES=7\nNODES=3\nNSECTS=1\nEND\n";
  Sandbox sb;
  EXPECT_EQ(read_model(sb, t.text()), "");
  EXPECT_EQ(sb.s.m.MENTS, 2);
  EXPECT_EQ(sb.s.m.NODES, 3);

  // A header past column 80 counts as absent.
  ModelText late;
  // substr(7) drops the original "(NODE)" and its line end, so the only header left starts in
  // column 81 and the node lines stay as they were.
  late.node = pad + "(NODE)\n" + late.node.substr(7);
  Sandbox sl;
  EXPECT_EQ(read_model(sl, late.text()), "stop");
  EXPECT_EQ(last_record(sl.io.console), " error: (NODE) missed!\r\n");
}

TEST(ReadInput, WalkFailures) {
  struct Row {
    const char* what;
    std::string text;
    // Compared in full, including the unit and file named in a fatal text.
    std::string outcome;
    std::string last;  // the last console record
  };
  const ModelText t;
  // Kept apart from the memo so that a row can put a line of its own between the two sections.
  const std::string body_after_memo =
      t.system + t.node + t.ele + t.sectyp + t.dof + t.load + t.quit;
  // A wrong line where a header is due gives "stop" and an error record, while running out of
  // lines is fatal and adds nothing to the console. For that reason the (QUIT) row ends in a
  // broken header rather than in nothing. In the row that ends inside (NODE), the last record is
  // still the section's title although one node line was there: the nodes are echoed only after
  // the section has been read.
  const Row rows[] = {
      {"no (MEMO) first", "(SYSTEM)\n", "stop", "  error: (MEMO) missed.\r\n"},
      {"blank line before (MEMO)", "\n" + t.text(), "stop", "  error: (MEMO) missed.\r\n"},
      {"lower-case header", "(memo)\n", "stop", "  error: (MEMO) missed.\r\n"},
      {"remark that leaves a blank line", t.memo + "   ! remark\n" + body_after_memo, "stop",
       "  error: (SYSTEM) missed!\r\n"},
      {"no (QUIT)", t.memo + t.system + t.node + t.ele + t.sectyp + t.dof + t.load + "(QUIT\n",
       "stop", " error: (QUIT) missed.\r\n"},
      {"end after (LOAD)", t.memo + t.system + t.node + t.ele + t.sectyp + t.dof + t.load,
       "fatal: end-of-file during read, unit 97, file C:\\corvane\\corvane_inp.txt",
       " nonzero PVEC(    4) =    0.10000E+02\r\n"},
      {"end inside (NODE)", t.memo + t.system + "(NODE)\nNODE= 1 : 0 0\n",
       "fatal: end-of-file during read, unit 97, file C:\\corvane\\corvane_inp.txt",
       "  (NODE) being processed\r\n"},
      {"empty file", "",
       "fatal: end-of-file during read, unit 97, file C:\\corvane\\corvane_inp.txt",
       "  reading: C:\\corvane\\corvane_inp.txt\r\n"},
  };
  for (const Row& r : rows) {
    // A new sandbox for each row, so that no console text or file is carried over from the row
    // before.
    Sandbox sb;
    EXPECT_EQ(read_model(sb, r.text), r.outcome) << r.what;
    EXPECT_EQ(last_record(sb.io.console), r.last) << r.what;
  }
}

TEST(ReadInput, OpenFailuresShowTheirCode) {
  // No input file is written here, so the open fails with 29; a folder under that name, as below,
  // gives 30.
  Sandbox missing;
  EXPECT_EQ(missing.run(read_input), "stop");
  EXPECT_EQ(missing.io.console, crlf("          29 error: OPEN_FILE error!\n"));

  Sandbox folder;
  // An ASSERT, because without the folder the run would show 29 and the failure would point at the
  // wrong cause.
  ASSERT_EQ(::mkdir(folder.dir.file("corvane_inp.txt").c_str(), 0755), 0);
  EXPECT_EQ(folder.run(read_input), "stop");
  EXPECT_EQ(folder.io.console, crlf("          30 error: OPEN_FILE error!\n"));
}

TEST(ReadInput, PausesAfterEverySectionButMemoWhenInwaitIsOn) {
  ModelText t;
  // INWAIT is set only once (SYSTEM) is read, after (MEMO) is done, so the first pause follows
  // (SYSTEM).
  t.system = "(SYSTEM)\nINWAIT=1\nMENTS=2\nNODES=3\nNSECTS=1\nEND\n";
  Sandbox sb;
  sb.io.endless_keyboard = true;
  EXPECT_EQ(read_model(sb, t.text()), "");
  // After (SYSTEM), (NODE), (ELE), (SECTYP), (DOF), (LOAD), and one in the (SECTYP) echo.
  EXPECT_EQ(sb.io.lines_read, 7u);
  const std::string prompt = "   corvane is waiting for your enter key strike....\r\n";
  const std::string& c = sb.io.console;
  EXPECT_NE(c.find("   NSECTS :=            1\r\n" + prompt + "  reading.....(NODE)"),
            std::string::npos);
  // Two prompts in a row: the first belongs to the echo of the section type, the second to the end
  // of the section.
  EXPECT_NE(c.find("EI=: 0.15000E+04\r\n" + prompt + prompt + "  reading......(DOF)"),
            std::string::npos);
  EXPECT_NE(c.find(" nonzero PVEC(    4) =    0.10000E+02\r\n" + prompt + "  (QUIT) detected"),
            std::string::npos);
  EXPECT_EQ(c.find("(MEMO) being processed\r\n" + prompt), std::string::npos);
}

}  // namespace
}  // namespace corvane::testing

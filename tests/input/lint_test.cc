// The check of the input (corvane --check): each kind of finding on the line it is about,
// nothing for the shipped examples, and the statuses of a clean, a doubtful, a stopped and a
// fatal input.
#include "input/lint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "input/model_text.h"
#include "main/check.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

// What one run of the check left behind. The tests below pin three statuses: 0 when nothing is
// found, 1 when there are findings or the run stops, and 2 when the file ends too early. Findings
// and the count line are expected in out, the stop and fatal lines in err.
struct Checked {
  int status;
  std::string out;
  std::string err;
};

// Runs the check on a model text as a user's run would meet it: the text is written as
// corvane_inp.txt into a temporary folder, and a MemoryPlatform opened on that folder collects the
// output in strings.
Checked check(const std::string& text) {
  TempDir dir;
  dir.write("corvane_inp.txt", text);
  MemoryPlatform io(dir.path());
  Checked c;
  // The run has to come before the two copies below, since it is what fills console and errors.
  c.status = run_check(io);
  c.out = io.console;
  c.err = io.errors;
  // Nothing but the input file is left in the folder.
  std::size_t files = 0;
  // exists() is a bool, so each entry adds 1. An output file or a subfolder left behind by the
  // check would raise the count to 2 and fail the test.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.exists();
  // EXPECT rather than ASSERT: a stray file is reported, and the caller still gets its result to
  // compare.
  EXPECT_EQ(1u, files);
  return c;
}

// One row of the table: change edits a fresh default model, and the edited text must give just
// these findings. The edits look up their target with find(), so if the default text changes and a
// target vanishes, replace() at npos throws std::out_of_range and the case cannot pass on an
// unedited model. The length given to replace() has to match the text searched for, such as 9 for
// "MENTS = 2".
struct LintCase {
  const char* name;
  std::function<void(ModelText&)> change;
  std::vector<std::string> findings;  // the lines of the list, without the count
};

// The default model's line numbers: (MEMO) 1-3, (SYSTEM) 4-10, (NODE) 11-15, (ELE) 16-19,
// (SECTYP) 20-22, (DOF) 23-27, (LOAD) 28-30, (QUIT) 31.
TEST(Check, FindsEachDoubtfulConstructOnItsLine) {
  // "NODE= 3 : 4.0" is 13 characters and the blanks are 63, so the number starts after column 76.
  // "-31.5" then fills columns 77 to 81, and the cut at column 80 drops its last digit. The
  // expected finding therefore quotes the line ending in "-31.".
  const std::string far_y = "NODE= 3 : 4.0" + std::string(63, ' ') + "-31.5";  // "-" at 77
  // The expected findings stand in the order of their lines, whatever the order of the edits. A
  // case that inserts a line moves the numbers after it: with one more line in (SYSTEM), the first
  // line inside (LOAD) is 30 instead of 29, unless (DOF) is also replaced by one of another
  // length.
  const LintCase cases[] = {
      {"unknown keywords",
       [](ModelText& t) { t.system.replace(t.system.find("CODE"), 0, "NODS = 4\nments = 2\n"); },
       {"corvane_inp.txt:6: (SYSTEM) has no keyword NODS: the line sets nothing: \"NODS = 4\"",
        "corvane_inp.txt:7: (SYSTEM) has no keyword ments: the line sets nothing (keywords are "
        "written in capitals): \"ments = 2\""}},
      {"a keyword longer than six characters",
       [](ModelText& t) { t.system.replace(t.system.find("NSECTS"), 6, "NSECTS2"); },
       {"corvane_inp.txt:9: the name \"NSECTS2\" is read as the keyword NSECTS (only its first six "
        "characters count): \"NSECTS2 = 1\""}},
      {"a second value in (SYSTEM)",
       [](ModelText& t) { t.system.replace(t.system.find("MENTS = 2"), 9, "MENTS = 2 3"); },
       {"corvane_inp.txt:7: words after the values the line needs are not read: \"3\": "
        "\"MENTS = 2 3\""}},
      {"CODE with both forms",
       [](ModelText& t) { t.system.replace(t.system.find("CODE = XY"), 9, "CODE = XY PL"); },
       // In polar form nodes 1 and 2 lie at the radius 0 both.
       {"corvane_inp.txt:6: the line holds both XY and PL: CODE is PL (angle and radius): "
        "\"CODE = XY PL\"",
        "corvane_inp.txt:17: the end nodes 1 and 2 of element 1 lie at the same point: it has no "
        "length, and the run stops at it: \"ELE= 1 : 1 2 : 1\""}},
      {"an exponent after a blank",
       [](ModelText& t) { t.sectyp = "(SECTYP)\nTYP= 1 : 2.0E 6  10000.0\nEND\n"; },
       {"corvane_inp.txt:21: \"2.0E 6\" is read as two numbers, 2.0E (exponent 0) and 6: write "
        "the exponent without a blank, as 2.0E6: \"TYP= 1 : 2.0E 6  10000.0\"",
        "corvane_inp.txt:21: words after the values the line needs are not read: \"10000.0\": "
        "\"TYP= 1 : 2.0E 6  10000.0\""}},
      {"thousands after a blank, the group left over",
       [](ModelText& t) { t.sectyp = "(SECTYP)\nTYP= 1 : 20000.0  1 500.0\nEND\n"; },
       {"corvane_inp.txt:21: \"1 500.0\" is read as two numbers, 1 and 500.0: write 1500.0 "
        "without the blank: \"TYP= 1 : 20000.0  1 500.0\"",
        "corvane_inp.txt:21: words after the values the line needs are not read: \"500.0\": "
        "\"TYP= 1 : 20000.0  1 500.0\""}},
      {"thousands after a blank, read as the next value",
       [](ModelText& t) { t.node.replace(t.node.find("4.0  0.0"), 8, "4 000.0  0.0"); },
       {"corvane_inp.txt:13: \"4 000.0\" is read as two numbers, 4 and 000.0: write 4000.0 "
        "without the blank: \"NODE= 2 : 4 000.0  0.0\"",
        "corvane_inp.txt:13: words after the values the line needs are not read: \"0.0\": "
        "\"NODE= 2 : 4 000.0  0.0\""}},
      {"thousands after a blank, a lead of three digits",
       [](ModelText& t) { t.node.replace(t.node.find("4.0  0.0"), 8, "100 000.0"); },
       {"corvane_inp.txt:13: \"100 000.0\" is read as two numbers, 100 and 000.0: write "
        "100000.0 without the blank: \"NODE= 2 : 100 000.0\""}},
      {"thousands after a blank, a signed lead of three digits",
       [](ModelText& t) { t.node.replace(t.node.find("4.0  0.0"), 8, "-250 500  0.0"); },
       {"corvane_inp.txt:13: \"-250 500\" is read as two numbers, -250 and 500: write "
        "-250500 without the blank: \"NODE= 2 : -250 500  0.0\"",
        "corvane_inp.txt:13: words after the values the line needs are not read: \"0.0\": "
        "\"NODE= 2 : -250 500  0.0\""}},
      {"a value across column 80",
       [&](ModelText& t) { t.node.replace(t.node.find("NODE= 3 : 4.0  3.0"), 18, far_y); },
       {"corvane_inp.txt:14: characters past column 80 are not read (the line is cut there): \"" +
        far_y.substr(0, 80) + "\""}},
      {"DOF code characters that mean nothing, and the load on the slot they leave restrained",
       [](ModelText& t) { t.dof.replace(t.dof.find("NODE= 3 : 111"), 13, "NODE= 3 : a12"); },
       {"corvane_inp.txt:26: the DOF code character \"a\" (X) is a lower-case letter and means "
        "nothing (links are A, B, C in capitals): the slot stays restrained: \"NODE= 3 : a12\"",
        "corvane_inp.txt:26: the DOF code character \"2\" (rotation) is none of 0, 1, A, B, C "
        "and means nothing: the slot stays restrained: \"NODE= 3 : a12\"",
        "corvane_inp.txt:29: the load is dropped: slot X of node 3 is restrained (it has no "
        "equation): \"NODE= 3 : 1 : 10.0\""}},
      {"loads on no equation of the element form",
       [](ModelText& t) {
         // INPNEQ = 1 goes with a (DOF) section that gives equation numbers per element instead of
         // codes per node, so the dof and load texts are replaced along with it.
         t.system.replace(t.system.find("END"), 0, "INPNEQ = 1\n");
         // The highest number here is 6, which is the NDOFS = 6 that the findings quote. Element 2
         // starts with 1 2 3, the numbers at the second end of element 1, so the two share those
         // equations.
         t.dof = "(DOF)\nELE= 1 : 0 0 0 1 2 3\nELE= 2 : 1 2 3 4 5 6\nEND\n";
         // Both sides of the range are tried: 9 lies above it and 0 below it. Equation 6 is the
         // upper limit itself and must give no finding.
         t.load = "(LOAD)\nNEQ= 9 : 1.0\nNEQ= 0 : 1.0\nNEQ= 6 : 1.0\nEND\n";
       },
       {"corvane_inp.txt:29: the load is dropped: equation 9 is not in 1 ... NDOFS = 6: "
        "\"NEQ= 9 : 1.0\"",
        "corvane_inp.txt:30: the load is dropped: equation 0 is not in 1 ... NDOFS = 6: "
        "\"NEQ= 0 : 1.0\""}},
      {"a node no element uses, free in every slot",
       [](ModelText& t) {
         // NODES has to grow with the added node line; otherwise the run would stop at it with
         // more node lines than NODES, as a case further down shows.
         t.system.replace(t.system.find("NODES = 3"), 9, "NODES = 4");
         t.node.replace(t.node.find("END"), 0, "NODE= 4 : 8.0  0.0\n");
         t.dof.replace(t.dof.find("END"), 0, "NODE= 4 : 111\n");
       },
       {"corvane_inp.txt:15: node 4 is used by no element: \"NODE= 4 : 8.0  0.0\"",
        "corvane_inp.txt:28: the free slots X, Y, rotation of node 4 (equations 7, 8, 9) are "
        "stiffened by no element, so the run stops with a zero pivot (restrain it with 0, or add "
        "the member that holds it): \"NODE= 4 : 111\""}},
      {"a free rotation in a truss",
       [](ModelText& t) {
         t.system.replace(t.system.find("B2D_LIN"), 7, "T2D_LIN");
         // Node 1 takes no equation, so the slots of node 2 are equations 1, 2 and 3, and its
         // rotation is the 3 in the finding. Node 3 has its rotation restrained with 110 and must
         // not be reported.
         t.dof = "(DOF)\nNODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : 110\nEND\n";
       },
       {"corvane_inp.txt:25: the free slot rotation of node 2 (equation 3) is stiffened by no "
        "element, so the run stops with a zero pivot (restrain it with 0, or add the member "
        "that holds it): \"NODE= 2 : 111\""}},
      {"an element of no length",
       [](ModelText& t) { t.node.replace(t.node.find("4.0  3.0"), 8, "4.0  0.0"); },
       {"corvane_inp.txt:18: the end nodes 2 and 3 of element 2 lie at the same point: it has no "
        "length, and the run stops at it: \"ELE= 2 : 2 3 : 1\""}},
      {"two elements on the same nodes",
       [](ModelText& t) {
         t.system.replace(t.system.find("MENTS = 2"), 9, "MENTS = 3");
         // The nodes are given as 3 2 where element 2 has 2 3, so the case also shows that the
         // comparison ignores the direction of the element.
         t.ele.replace(t.ele.find("END"), 0, "ELE= 3 : 3 2 : 1\n");
       },
       {"corvane_inp.txt:19: element 3 joins the same two nodes as element 2: "
        "\"ELE= 3 : 3 2 : 1\""}},
      {"a load line pasted twice, blanks aside; the same values on another slot are no paste",
       [](ModelText& t) {
         // The third line differs from the first only by a blank after "NODE=" and must still
         // count as the same load. The second has the same value on slot 2 and must not be
         // reported.
         t.load = "(LOAD)\nNODE= 3 : 1 : 10.0\nNODE= 3 : 2 : 10.0\nNODE=  3 : 1 : 10.0\nEND\n";
       },
       {"corvane_inp.txt:31: the same load as line 29: both are applied, so the load counts "
        "twice (a line pasted twice?): \"NODE=  3 : 1 : 10.0\""}},
      {"an element load pasted twice",
       [](ModelText& t) {
         // The repeated line is the one reported, with the number of the first, here 30 against
         // 29.
         t.load = "(LOAD)\nELE= 1 GBL : 0.0 -2.0 0.0 -2.0\nELE= 1 GBL : 0.0 -2.0 0.0 -2.0\nEND\n";
       },
       {"corvane_inp.txt:30: the same load as line 29: both are applied, so the load counts "
        "twice (a line pasted twice?): \"ELE= 1 GBL : 0.0 -2.0 0.0 -2.0\""}},
      {"a beam's EA of 0 and its EI below 0",
       [](ModelText& t) {
         // NSECTS has to be 2 for the second TYP line and for the element that refers to type 2.
         t.system.replace(t.system.find("NSECTS = 1"), 10, "NSECTS = 2");
         // Each type has one doubtful value and one sound one, so each line gives a single
         // finding. The finding repeats the number as it was typed, -1.5E3, not a converted value.
         t.sectyp = "(SECTYP)\nTYP= 1 : 0.0  1500.0\nTYP= 2 : 20000.0  -1.5E3\nEND\n";
         // Element 2 moves to type 2, so both section types have a member.
         t.ele.replace(t.ele.find("2 3 : 1"), 7, "2 3 : 2");
       },
       {"corvane_inp.txt:21: EA = 0.0 of section type 1 is not above 0: its members have no "
        "axial stiffness, or a negative one (the run meets a zero or negative pivot): "
        "\"TYP= 1 : 0.0  1500.0\"",
        "corvane_inp.txt:22: EI = -1.5E3 of section type 2 is below 0: its members bend against "
        "the load (the run meets negative pivots): \"TYP= 2 : 20000.0  -1.5E3\""}},
      {"a truss's EA below 0; its EI is not used",
       [](ModelText& t) {
         t.system.replace(t.system.find("B2D_LIN"), 7, "T2D_LIN");
         // Both values are negative, but only EA may be reported: the truss makes no use of EI.
         t.sectyp = "(SECTYP)\nTYP= 1 : -20000.0  -1.0\nEND\n";
         // The rotations are restrained at each node; a free one would add the zero-pivot finding
         // of the truss case above.
         t.dof = "(DOF)\nNODE= 1 : 000\nNODE= 2 : 110\nNODE= 3 : 110\nEND\n";
       },
       {"corvane_inp.txt:21: EA = -20000.0 of section type 1 is not above 0: its members have "
        "no axial stiffness, or a negative one (the run meets a zero or negative pivot): "
        "\"TYP= 1 : -20000.0  -1.0\""}},
      {"an element of the element form on two lines of a right count",
       [](ModelText& t) {
         t.system.replace(t.system.find("END"), 0, "INPNEQ = 1\n");
         // Two lines for two elements satisfy the count, so the repeated element number is the
         // only sign that element 2 was left out.
         t.dof = "(DOF)\nELE= 1 : 0 0 0 1 2 3\nELE= 1 : 0 0 0 1 2 3\nEND\n";
         // Equation 3 is the highest number in the table above, so the load is kept and adds no
         // finding of its own.
         t.load = "(LOAD)\nNEQ= 3 : 1.0\nEND\n";
       },
       {"corvane_inp.txt:26: element 1 stands on lines 25 and 26 of (DOF): the later line "
        "counts, and element 2, on no line, has every DOF restrained: "
        "\"ELE= 1 : 0 0 0 1 2 3\""}},
      {"point loads at member ends, a partial load of no length",
       [](ModelText& t) {
         // Element 2 runs from (4, 0) to (4, 3), so the distance 3.0 is its end B, while 0.0 is
         // end A of element 1. The last line puts a load at 2.0 on element 1, which is 4.0 long,
         // and must give no finding.
         t.load = "(LOAD)\nPNT= 1 : 0.0 : 0 -1 0\nPNTG= 2 : 3.0 : 1 0 0\n"
                  "PAT= 1 : 2.0 2.0 : 0 -1 0 -1\nPNT= 1 : 2.0 : 0 -1 0\nEND\n";
       },
       {"corvane_inp.txt:29: a point load at end A of element 1: it stays a load on the member "
        "(an end released there carries none of it); a load on the node is given with NODE=: "
        "\"PNT= 1 : 0.0 : 0 -1 0\"",
        "corvane_inp.txt:30: a point load at end B of element 2: it stays a load on the member "
        "(an end released there carries none of it); a load on the node is given with NODE=: "
        "\"PNTG= 2 : 3.0 : 1 0 0\"",
        "corvane_inp.txt:31: a partial load of no length (a = b): it carries nothing: "
        "\"PAT= 1 : 2.0 2.0 : 0 -1 0 -1\""}},
      {"skews that turn nothing, weights that nothing applies",
       [](ModelText& t) {
         t.quit = "(SUPPORT)\nSKEW= 1 : 0.0\nSKEW= 2 : 360\nSKEW= 3 : 30\nEND\n(WEIGHT)\n"
                  "TYP= 1 : 0.5\nEND\n(QUIT)\n";
       },
       {"corvane_inp.txt:32: a skew of 0 degrees turns nothing: the node's slots are the global "
        "ones: \"SKEW= 1 : 0.0\"",
        "corvane_inp.txt:33: a skew of 360 degrees turns nothing: the node's slots are the "
        "global ones: \"SKEW= 2 : 360\"",
        "corvane_inp.txt:36: weights are given but no GRAV= line applies them: "
        "\"(WEIGHT)\""}},
  };
  for (const LintCase& c : cases) {
    // A new default model for each case, so that the edits of one do not carry over into the next.
    ModelText t;
    c.change(t);
    const Checked got = check(t.text());
    std::string want;
    // The whole console text is rebuilt and compared at once, so an extra finding, a missing one
    // or a changed order fails as surely as a wrong word.
    for (const std::string& f : c.findings) want += f + "\n";
    want += std::to_string(c.findings.size()) + (c.findings.size() == 1 ? " finding" : " findings") +
            " in corvane_inp.txt\n";
    EXPECT_EQ(want, got.out) << c.name;
    EXPECT_EQ(1, got.status) << c.name;
    // Findings alone are no error: nothing may reach the error output unless the run stops or
    // fails.
    EXPECT_EQ("", got.err) << c.name;
  }
}

// The counterpart of the table above: constructs that look like the reported ones but are read as
// written. It guards against a check that warns too eagerly.
TEST(Check, LegalConstructsThatMeanWhatTheySayAreNoFindings) {
  ModelText t;
  t.memo = "(MEMO)\nthe frame of the manual\nEND\n";
  // The remark behind "!" must not count as words left over after the value, and 1.5E2 is written
  // without a blank, so it is one number.
  t.system = "(SYSTEM)\nELE_LIB = B2D_LIN   ! the beam\nCODE = XY\nMENTS = 2\nNODES = 3\n"
             "NSECTS = 1\nSCGDEF = 1.5E2\nEND\n";
  // "100 200" fills the two coordinates exactly and stays two numbers. In the table above, "-250
  // 500  0.0" is reported because a word is left over, and "100 000.0" because its second group is
  // 000.0.
  t.node = "(NODE)\nNODE= 1 : 0.0  0.0\nNODE= 2 : 100 200 ! two numbers\nNODE= 3 : 4.0  3.0\nEND\n";
  // Three-digit values side by side, with more values after them, are values of their own.
  t.load = "(LOAD)\nNODE= 3 : 1 : 10.0\nELE= 1 GBL : 0.0 -2.0 0.0 -2.0\nNODE= 2 : 2  -1E3\n"
           "ELE= 2 LCL : 100 200 300 400\nEND\n";
  const Checked got = check(t.text());
  // With nothing found the count line reads "no findings" instead of "0 findings", and the status
  // is 0.
  EXPECT_EQ("no findings in corvane_inp.txt\n", got.out);
  EXPECT_EQ(0, got.status);
}

TEST(Check, TheExamplesHaveNoFindings) {
  // The folder is reached from CORVANE_CASES by going up two levels, so the test depends on how
  // the source tree is laid out.
  const std::filesystem::path examples = std::filesystem::path(CORVANE_CASES) / ".." / ".." / "examples";
  int seen = 0;
  for (const auto& e : std::filesystem::directory_iterator(examples)) {
    // Entries without an input file, such as a loose file beside the example folders, are passed
    // over and not counted.
    if (!std::filesystem::exists(e.path() / "corvane_inp.txt")) continue;
    ++seen;
    // check() works on a copy of the text in a temporary folder, so the example folders themselves
    // are only read.
    const Checked got = check(read_file((e.path() / "corvane_inp.txt").string()));
    EXPECT_EQ("no findings in corvane_inp.txt\n", got.out) << e.path();
    EXPECT_EQ(0, got.status) << e.path();
  }
  // Without this count the loop would pass on a folder with no examples in it. The number has to
  // be changed whenever an example is added or removed.
  EXPECT_EQ(7, seen);
}

// An input the run stops at, or that ends early, lists the findings of the lines before the
// stop or the end, then the stop line or the fatal line with where the file ended; a stop
// that follows from an earlier line says so.
TEST(Check, AStopOrAnEarlyEndListsTheFindingsBeforeIt) {
  // Covers both ways a run can break off: a stop at a line that cannot be accepted, with status 1
  // even if nothing was found before it, and a file that ends too soon, with status 2.
  struct Early {
    const char* name;
    std::function<void(ModelText&)> change;
    int status;
    // Unlike the findings of LintCase, out is the complete console text with its closing count
    // line, because that line changes here: it says "before line N, where the run stops" or "which
    // ends before the model does".
    std::string out, err;
  };
  const Early cases[] = {
      {"no (QUIT), nothing found before", [](ModelText& t) { t.quit = "QUIT\n"; }, 1,
       "no findings in corvane_inp.txt before line 31, where the run stops\n",
       "corvane: stopped: the line after the (LOAD) section's END must be \"(QUIT)\", at line "
       "31 of corvane_inp.txt: \"QUIT\"\n"},
      {"a count misspelt: the stop names the line that caused it",
       [](ModelText& t) {
         t.system.replace(t.system.find("NODES"), 5, "NODS");
         t.system.replace(t.system.find("MENTS = 2"), 9, "MENTS = 2 beams");
       },
       1,
       "corvane_inp.txt:7: words after the values the line needs are not read: \"beams\": "
       "\"MENTS = 2 beams\"\n"
       "corvane_inp.txt:8: (SYSTEM) has no keyword NODS: the line sets nothing: \"NODS = 3\"\n"
       "2 findings in corvane_inp.txt before line 12, where the run stops\n",
       "corvane: stopped: (NODE) section: more node lines than NODES = 0, at line 12 of "
       "corvane_inp.txt: \"NODE= 1 : 0.0  0.0\"; NODES = 0: line 8 \"NODS = 3\" sets no "
       "keyword\n"},
      {"a count left out",
       [](ModelText& t) { t.system.replace(t.system.find("NSECTS = 1\n"), 11, ""); }, 1,
       "no findings in corvane_inp.txt before line 16, where the run stops\n",
       "corvane: stopped: (ELE) section: section type 1 is not in 1 ... 0, at line 16 of "
       "corvane_inp.txt: \"ELE= 1 : 1 2 : 1\"; NSECTS = 0: no line of (SYSTEM) sets NSECTS\n"},
      {"a count of nodes misspelt, met at an element's node",
       [](ModelText& t) {
         t.system.replace(t.system.find("NODES = 3"), 9, "nodes = 3");
         t.node = "(NODE)\nEND\n";
       },
       1,
       "corvane_inp.txt:8: (SYSTEM) has no keyword nodes: the line sets nothing (keywords are "
       "written in capitals): \"nodes = 3\"\n"
       "1 finding in corvane_inp.txt before line 14, where the run stops\n",
       "corvane: stopped: (ELE) section: node 1 is not in 1 ... 0, at line 14 of corvane_inp.txt: "
       "\"ELE= 1 : 1 2 : 1\"; NODES = 0: line 8 \"nodes = 3\" sets no keyword\n"},
      {"an END forgotten after two findings",
       [](ModelText& t) {
         t.node.replace(t.node.find("4.0  3.0"), 8, "4.0  3.0 m");
         // No END line here. The blank in "2.0E 4" splits the number, which pushes 1500.0 out of
         // the two values read, so this one line gives two of the three findings.
         t.sectyp = "(SECTYP)\nTYP= 1 : 2.0E 4  1500.0\n";
         t.dof = t.load = t.quit = "";
       },
       2,
       "corvane_inp.txt:14: words after the values the line needs are not read: \"m\": "
       "\"NODE= 3 : 4.0  3.0 m\"\n"
       "corvane_inp.txt:21: \"2.0E 4\" is read as two numbers, 2.0E (exponent 0) and 4: write "
       "the exponent without a blank, as 2.0E4: \"TYP= 1 : 2.0E 4  1500.0\"\n"
       "corvane_inp.txt:21: words after the values the line needs are not read: \"1500.0\": "
       "\"TYP= 1 : 2.0E 4  1500.0\"\n"
       "3 findings in corvane_inp.txt, which ends before the model does\n",
       "corvane: fatal: end-of-file during read, unit 97, file C:\\corvane\\corvane_inp.txt\n"
       "corvane: the input ends after line 21, in (SECTYP): the section's END line, the sections "
       "after it and (QUIT) are missing\n"},
      {"a node that every member releases: the stop names it",
       [](ModelText& t) {
         t.quit = "(RELEASE)\nELE= 1 : 000 001\nELE= 2 : 001 000\nEND\n(QUIT)\n";
       },
       1, "no findings in corvane_inp.txt before line 35, where the run stops\n",
       "corvane: stopped: (RELEASE) section: node 2 rotation (equation 3) is released by every "
       "member that meets it and held by nothing, at node 2 rotation\n"},
      {"(QUIT) forgotten", [](ModelText& t) { t.quit = ""; }, 2,
       "no findings in corvane_inp.txt, which ends before the model does\n",
       "corvane: fatal: end-of-file during read, unit 97, file C:\\corvane\\corvane_inp.txt\n"
       "corvane: the input ends after line 30, after the END of (LOAD): (QUIT) is missing\n"},
  };
  for (const Early& c : cases) {
    ModelText t;
    c.change(t);
    const Checked got = check(t.text());
    EXPECT_EQ(c.status, got.status) << c.name;
    // The findings made before the break must still be printed; they go to the console, apart from
    // the stop or fatal line in the error output.
    EXPECT_EQ(c.out, got.out) << c.name;
    // The fatal line is expected with a fixed path, not the temporary folder's, so the text can be
    // compared exactly on each run.
    EXPECT_EQ(c.err, got.err) << c.name;
  }
}

}  // namespace
}  // namespace corvane::testing

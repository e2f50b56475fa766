// The line "corvane: stopped: <what>, <where>" that every stopped run writes on standard error:
// for a fault in the input file its line number (every line of the file counted, comment
// lines too) and text, for an element its nodes, for an equation its node slots, for a file
// its real path and what to do.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "input/model_text.h"
#include "main/run_analysis.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

// The default model's line numbers: (MEMO) 1-3, (SYSTEM) 4-10, (NODE) 11-15, (ELE) 16-19,
// (SECTYP) 20-22, (DOF) 23-27, (LOAD) 28-30, (QUIT) 31.
struct BrokenInput {
  // Printed when a row fails, as the loops that use it do not stop at the first bad row; it may
  // also hold the reason for the expected place.
  const char* name;
  // Edits a fresh default model in place, often by finding a piece of its text and replacing it.
  // If the default text no longer holds that piece, find gives npos and replace or erase throws
  // std::out_of_range, so a change to the default model shows up here rather than testing an
  // unbroken input.
  std::function<void(ModelText&)> change;
  // Held without the final newline; the loops add the prefix and the newline and compare the whole
  // stream, so wording, spacing and place must match to the character.
  std::string line;  // the expected line after "corvane: stopped: "
};

// Runs the whole program in batch on `text`; returns its status and the error stream, less
// the note of what the check finds in the input (the faults here are the run's).
std::pair<int, std::string> run_on(const std::string& text, TempDir& dir) {
  // The input has to be in the folder before the run starts. The folder belongs to the caller, who
  // can put files there beforehand and look at what is left afterwards.
  dir.write("corvane_inp.txt", text);
  MemoryPlatform io(dir.path());
  io.batch = true;
  const int status = run_program(io);
  // A copy, so that dropping the note below leaves the platform's own record as it was.
  std::string errors = io.errors;
  // rfind with position 0 matches at the very start only. From "corvane: note: a\ncorvane:
  // stopped: b\n" the first line goes and the second stays. A single leading note is dropped: a
  // second one, or one after the stop line, stays and fails the comparison. Were the note to have
  // no newline, npos + 1 wraps to 0 and nothing is erased.
  if (errors.rfind("corvane: note: ", 0) == 0) errors.erase(0, errors.find('\n') + 1);
  return {status, errors};
}

TEST(StopLine, NamesTheInputLineOfEveryInputFault) {
  // A std::string, because two string literals cannot be joined with +; one operand of each sum
  // below has to be a string object.
  const std::string at = ", at line ";
  const std::string of = " of corvane_inp.txt: ";
  const BrokenInput cases[] = {
      {"no (MEMO)", [](ModelText& t) { t.memo = "MEMO\nEND\n"; },
       "the file does not begin with the line \"(MEMO)\" (comment lines aside)" + at + "1" + of +
           "\"MEMO\""},
      {"(SYSTEM) header", [](ModelText& t) { t.system.replace(0, 8, "(SYSTEN)"); },
       "the line \"(SYSTEM)\" that begins the section is missing or misspelt (it must follow the "
       "END of the section before)" + at + "4" + of + "\"(SYSTEN)\""},
      {"blank line in (SYSTEM)",
       [](ModelText& t) { t.system = "(SYSTEM)\nELE_LIB = B2D_LIN\n\nEND\n"; },
       "(SYSTEM) section: a line holds neither \"=\" nor END (a blank line, or END missing)" + at +
           "6" + of + "\"\""},
      {"ELE_LIB with a word after it",
       [](ModelText& t) { t.system = "(SYSTEM)\nELE_LIB = B2D_LIN beams\nEND\n"; },
       "(SYSTEM) section: the text after \"ELE_LIB =\" must be B2D_LIN or T2D_LIN and nothing "
       "else on the line" + at + "5" + of + "\"ELE_LIB = B2D_LIN beams\""},
      {"CODE", [](ModelText& t) { t.system = "(SYSTEM)\nCODE = YX\nEND\n"; },
       "(SYSTEM) section: CODE must be XY (X and Y) or PL (angle and radius)" + at + "5" + of +
           "\"CODE = YX\""},
      {"unknown family, at the closing line",
       [](ModelText& t) { t.system = "(SYSTEM)\nELE_LIB = B2D_LIX\nEND\n"; },
       "(SYSTEM) section: ELE_LIB = B2D_LIX names no element family (B2D_LIN or T2D_LIN, in "
       "capitals)" + at + "5" + of + "\"ELE_LIB = B2D_LIX\""},
      {"family in lower case, the line before the closing line named",
       [](ModelText& t) { t.system = "(SYSTEM)\nELE_LIB = b2d_lin\nMENTS = 2\nNODES = 3\nEND\n"; },
       "(SYSTEM) section: ELE_LIB = b2d_lin names no element family (B2D_LIN or T2D_LIN, in "
       "capitals)" + at + "5" + of + "\"ELE_LIB = b2d_lin\""},
      {"INPNEQ", [](ModelText& t) { t.system = "(SYSTEM)\nINPNEQ = 2\nEND\n"; },
       "(SYSTEM) section: INPNEQ = 2 must be 0 or 1" + at + "5" + of + "\"INPNEQ = 2\""},
      {"NCGDEF below 1 for a deformed picture",
       [](ModelText& t) { t.system = "(SYSTEM)\nNCGDEF = 0\nICGDEF = 1\nEND\n"; },
       "(SYSTEM) section: NCGDEF = 0 segments cannot draw the deformed members (ICGDEF or ICGXLS "
       "is set): give 1 or more" + at + "5" + of + "\"NCGDEF = 0\""},
      {"decimal point in a count",
       [](ModelText& t) { t.system.replace(t.system.find("MENTS = 2"), 9, "MENTS = 2.0"); },
       "a whole number is written with a decimal point" + at + "7" + of + "\"MENTS = 2.0\""},
      {"negative exponent in a count",
       [](ModelText& t) { t.system.replace(t.system.find("NODES = 3"), 9, "NODES = 3E-0"); },
       "a whole number is written with a negative exponent" + at + "8" + of + "\"NODES = 3E-0\""},
      {"count beyond 32 bits",
       [](ModelText& t) { t.system.replace(t.system.find("NODES = 3"), 9, "NODES = 3000000000"); },
       "a whole number lies outside -2147483648 ... 2147483647" + at + "8" + of +
           "\"NODES = 3000000000\""},
      {"no keyword", [](ModelText& t) { t.system = "(SYSTEM)\n  = 3\nEND\n"; },
       "a line has no keyword in front of its \"=\"" + at + "5" + of + "\"  = 3\""},
      {"(NODE) without its END (the next header is read as a node line)",
       [](ModelText& t) { t.node.erase(t.node.rfind("END\n")); },
       "(NODE) section: a node line is missing or misspelt: the section's END line is missing, "
       "so the line (ELE) was read as one of its lines" + at + "15" + of + "\"(ELE)\""},
      {"(SYSTEM) without its END", [](ModelText& t) { t.system.erase(t.system.rfind("END\n")); },
       "(SYSTEM) section: a line holds neither \"=\" nor END (a blank line, or END missing): the "
       "section's END line is missing, so the line (NODE) was read as one of its lines" + at +
           "10" + of + "\"(NODE)\""},
      {"(LOAD) without its END", [](ModelText& t) { t.load.erase(t.load.rfind("END\n")); },
       "(LOAD) section: a load line is missing or misspelt (a blank line, or END missing): the "
       "section's END line is missing, so the line (QUIT) was read as one of its lines" + at +
           "30" + of + "\"(QUIT)\""},
      {"nodes out of order, a comment line counted",
       [](ModelText& t) {
         t.node = "(NODE)\nNODE= 1 : 0.0  0.0\n! the second node\nNODE= 3 : 4.0  0.0\nEND\n";
       },
       "(NODE) section: node 3 stands where node 2 must (node lines are numbered 1, 2, 3, ... in "
       "order)" + at + "14" + of + "\"NODE= 3 : 4.0  0.0\""},
      {"too few nodes", [](ModelText& t) { t.node = "(NODE)\nNODE= 1 : 0.0  0.0\nEND\n"; },
       "(NODE) section: 1 node lines for NODES = 3" + at + "13" + of + "\"END\""},
      {"a letter in a coordinate",
       [](ModelText& t) { t.node.replace(t.node.find("4.0  3.0"), 8, "4.0  3.O"); },
       "a number holds the character 'O' where a digit must stand" + at + "14" + of +
           "\"NODE= 3 : 4.0  3.O\""},
      {"a coordinate missing, with a comment after it",
       [](ModelText& t) { t.node.replace(t.node.find("4.0  3.0"), 8, "4.0 ! no Y"); },
       "a value is missing: the line ends before it (a value after column 80 is not read)" + at +
           "14" + of + "\"NODE= 3 : 4.0 ! no Y\""},
      {"a huge real", [](ModelText& t) { t.sectyp = "(SECTYP)\nTYP= 1 : 17547600000000.0 1.0\nEND\n"; },
       "the digits of a real number before its point exceed 2147483647, or its exponent is too "
       "large: write it with an exponent, as 1.75476E13" + at + "21" + of +
           "\"TYP= 1 : 17547600000000.0 1.0\""},
      {"element line misspelt", [](ModelText& t) { t.ele.replace(t.ele.find("ELE= 2"), 6, "EL= 2"); },
       "(ELE) section: an element line is missing or misspelt" + at + "18" + of +
           "\"EL= 2 : 2 3 : 1\""},
      {"element to a node that does not exist",
       [](ModelText& t) { t.ele.replace(t.ele.find("2 3 : 1"), 7, "2 4 : 1"); },
       "(ELE) section: node 4 is not in 1 ... 3" + at + "18" + of + "\"ELE= 2 : 2 4 : 1\""},
      {"an element named twice", [](ModelText& t) { t.ele.replace(t.ele.find("ELE= 2"), 6, "ELE= 1"); },
       "(ELE) section: element 1 stands on lines 17 and 18, and element 2 on none" + at + "18" +
           of + "\"ELE= 1 : 2 3 : 1\""},
      {"an element line pasted twice",
       [](ModelText& t) { t.ele = "(ELE)\nELE= 1 : 1 2 : 1\nELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\nEND\n"; },
       "(ELE) section: element 1 stands on lines 17 and 18 (3 element lines for MENTS = 2)" + at +
           "18" + of + "\"ELE= 1 : 1 2 : 1\""},
      {"too few elements", [](ModelText& t) { t.ele = "(ELE)\nELE= 2 : 2 3 : 1\nEND\n"; },
       "(ELE) section: 1 element lines for MENTS = 2: element 1 has none" + at + "18" + of +
           "\"END\""},
      {"a section type named twice",
       [](ModelText& t) {
         t.system.replace(t.system.find("NSECTS = 1"), 10, "NSECTS = 2");
         // The two lines are 21 and 22; the place given is the later one, where the repetition
         // appears.
         t.sectyp = "(SECTYP)\nTYP= 1 : 1.0 1.0\nTYP= 1 : 2.0 2.0\nEND\n";
       },
       "(SECTYP) section: section type 1 stands on lines 21 and 22, and section type 2 on none" +
           at + "22" + of + "\"TYP= 1 : 2.0 2.0\""},
      {"section-type line misspelt", [](ModelText& t) { t.sectyp = "(SECTYP)\nTPY= 1 : 1.0 1.0\nEND\n"; },
       "(SECTYP) section: a section-type line is missing or misspelt" + at + "21" + of +
           "\"TPY= 1 : 1.0 1.0\""},
      {"too many section types",
       [](ModelText& t) { t.sectyp = "(SECTYP)\nTYP= 1 : 1.0 1.0\nTYP= 2 : 1.0 1.0\nEND\n"; },
       "(SECTYP) section: section type 2 is not in 1 ... 1" + at + "22" + of +
           "\"TYP= 2 : 1.0 1.0\""},
      {"DOF code with blanks", [](ModelText& t) { t.dof.replace(t.dof.find("111"), 3, "1 1 1"); },
       "(DOF) section: the code after \":\" must be three characters written together, such as "
       "110" + at + "25" + of + "\"NODE= 2 : 1 1 1\""},
      {"DOF node line misspelt", [](ModelText& t) { t.dof.replace(t.dof.find("NODE= 3"), 7, "NOD= 3"); },
       "(DOF) section: a node line is missing or misspelt" + at + "26" + of + "\"NOD= 3 : 111\""},
      {"DOF for too few nodes",
       [](ModelText& t) { t.dof = "(DOF)\nNODE= 1 : 000\nNODE= 2 : 111\nEND\n"; },
       "(DOF) section: 2 node lines for NODES = 3: node 3 has none" + at + "26" + of + "\"END\""},
      {"a DOF line pasted twice",
       [](ModelText& t) { t.dof = "(DOF)\nNODE= 1 : 000\nNODE= 2 : 111\nNODE= 2 : 111\nNODE= 3 : 111\nEND\n"; },
       "(DOF) section: node 2 stands on lines 25 and 26 (4 node lines for NODES = 3)" + at + "26" +
           of + "\"NODE= 2 : 111\""},
      {"a Unicode minus before a load",
       [](ModelText& t) { t.load = "(LOAD)\nNODE= 3 : 1 : \u221210.0\nEND\n"; },
       "a number holds the character \"\u2212\" (U+2212): type - instead" + at + "29" + of +
           "\"NODE= 3 : 1 : \\xE2\\x88\\x9210.0\""},
      {"a Shift-JIS letter in a count, its first byte named",
       [](ModelText& t) { t.system.replace(t.system.find("NODES = 3"), 9, "NODES = \x82R"); },
       "a number holds the byte '\\x82', which is no ASCII character (numbers are written in ASCII "
       "digits, signs, a point and an exponent letter)" + at + "8" + of + "\"NODES = \\x82R\""},
      {"a unit after a load, its first letter named",
       [](ModelText& t) { t.load = "(LOAD)\nNODE= 3 : 1 : 10kN\nEND\n"; },
       "a number holds the character 'k' where a digit must stand" + at + "29" + of +
           "\"NODE= 3 : 1 : 10kN\""},
      {"GBL after the colon",
       [](ModelText& t) { t.load = "(LOAD)\nELE= 1 : GBL 0.0 -1.0 0.0 -1.0\nEND\n"; },
       "GBL stands after the colon, where a value must stand: GBL must stand before the colon "
       "(ELE= e GBL : four values)" + at + "29" + of + "\"ELE= 1 : GBL 0.0 -1.0 0.0 -1.0\""},
      {"element load without its axes",
       [](ModelText& t) { t.load = "(LOAD)\nELE= 1 : 0.0 -1.0 0.0 -1.0\nEND\n"; },
       "(LOAD) section: an element load line needs GBL (global axes) or LCL (member axes)" + at +
           "29" + of + "\"ELE= 1 : 0.0 -1.0 0.0 -1.0\""},
      {"equation load in the node form", [](ModelText& t) { t.load = "(LOAD)\nNEQ= 4 : 10.0\nEND\n"; },
       "(LOAD) section: loads on equations (NEQ=) need INPNEQ = 1; give them on nodes" + at +
           "29" + of + "\"NEQ= 4 : 10.0\""},
      {"blank line in (LOAD)", [](ModelText& t) { t.load = "(LOAD)\n\nEND\n"; },
       "(LOAD) section: a load line is missing or misspelt (a blank line, or END missing)" + at +
           "29" + of + "\"\""},
      {"load on node slot 4", [](ModelText& t) { t.load = "(LOAD)\nNODE= 3 : 4 : 10.0\nEND\n"; },
       "(LOAD) section: node slot 4 is not in 1 ... 3" + at + "29" + of +
           "\"NODE= 3 : 4 : 10.0\""},
      {"element load on a truss",
       [](ModelText& t) {
         // Only the family name changes, so the later sections keep their line numbers.
         t.system.replace(t.system.find("B2D_LIN"), 7, "T2D_LIN");
         t.dof = "(DOF)\nNODE= 1 : 000\nNODE= 2 : 110\nNODE= 3 : 110\nEND\n";
         // The load line is well formed, with GBL before the colon and four values after it, so
         // the element family is the one thing left to object to.
         t.load = "(LOAD)\nELE= 1 GBL : 0.0 -1.0 0.0 -1.0\nEND\n";
       },
       "(LOAD) section: element loads are for beams (B2D_LIN) only; a truss takes nodal loads" +
           at + "29" + of + "\"ELE= 1 GBL : 0.0 -1.0 0.0 -1.0\""},
      {"no (QUIT)", [](ModelText& t) { t.quit = "QUIT\n"; },
       "the line after the (LOAD) section's END must be \"(QUIT)\"" + at + "31" + of + "\"QUIT\""},
      {"a byte that is no ASCII text, a tab and a quote",
       [](ModelText& t) { t.node.replace(t.node.find("4.0  3.0"), 8, "4.0\t\"3\x82\""); },
       "a number holds the character '\\t' where a digit must stand" + at + "14" + of +
           "\"NODE= 3 : 4.0\\t\\\"3\\x82\\\"\""},
  };
  for (const BrokenInput& c : cases) {
    // Built anew for each row, so that no edit carries over to the next.
    ModelText t;
    c.change(t);
    // A new folder for each row too: a report left by one run would stop the next for a different
    // reason, as the last block of the following test shows.
    TempDir dir;
    // The text is taken after the change, so it holds the broken section in its place among the
    // others.
    const auto [status, errors] = run_on(t.text(), dir);
    EXPECT_EQ(1, status) << c.name;
    // Comparing the whole stream also proves that the stop line is the only one written, apart
    // from the leading note that run_on drops.
    EXPECT_EQ("corvane: stopped: " + c.line + "\n", errors) << c.name;
  }
}

// These models can be read without an input fault and fail later, in the geometry or the solution,
// so the message gives an element or an equation in place of a line number. The last block covers
// a fault that lies in the folder and not in the model.
TEST(StopLine, NamesTheElementTheEquationOrTheFile) {
  const BrokenInput cases[] = {
      {"node 3 lies on node 2: element 2 has no length",
       [](ModelText& t) {
         // Nodes 2 and 3 both lie at (4, 0), and element 2 joins them, so its length is 0.
         t.node = "(NODE)\nNODE= 1 : 0.0  0.0\nNODE= 2 : 4.0  0.0\nNODE= 3 : 4.0  0.0\nEND\n";
       },
       "an element has zero length: its two end nodes lie at the same point, at element 2 "
       "(nodes 2 and 3)"},
      {"node 4 is free but no element holds it: its X equation, the 7th, has a zero pivot",
       [](ModelText& t) {
         // The count has to follow the added node, or the run would stop at the (NODE) section
         // with a count fault and never reach the solution.
         t.system.replace(t.system.find("NODES = 3"), 9, "NODES = 4");
         // Searching from the end finds the section's closing END; the new line goes in before it
         // and the newline after END stays.
         t.node.replace(t.node.rfind("END"), 3, "NODE= 4 : 8.0  0.0\nEND");
         // Equations are numbered node by node over the free slots: node 1 has none, node 2 has 1
         // to 3, node 3 has 4 to 6, and node 4 begins at 7 with its X slot. No element adds
         // stiffness there, so the pivot is zero.
         t.dof.replace(t.dof.rfind("END"), 3, "NODE= 4 : 111\nEND");
       },
       "the stiffness matrix is singular (zero pivot): the structure can move without "
       "resistance, a support, link or member is missing, at equation 7 (node 4 X)"},
      {"linked slots name every node that carries the equation",
       [](ModelText& t) {
         // Two nodes are added, so that one equation can be shared between them.
         t.system.replace(t.system.find("NODES = 3"), 9, "NODES = 5");
         t.node.replace(t.node.rfind("END"), 3, "NODE= 4 : 8.0  0.0\nNODE= 5 : 9.0  0.0\nEND");
         // The letter A in the X slot of node 4 and in the Y slot of node 5 links both to one
         // equation, the 7th after the six of nodes 2 and 3. No element holds either node, so it
         // has no stiffness, and the message must list both slots.
         t.dof.replace(t.dof.rfind("END"), 3, "NODE= 4 : A00\nNODE= 5 : 0A0\nEND");
       },
       "the stiffness matrix is singular (zero pivot): the structure can move without "
       "resistance, a support, link or member is missing, at equation 7 (node 4 X, node 5 Y)"},
  };
  for (const BrokenInput& c : cases) {
    ModelText t;
    c.change(t);
    TempDir dir;
    // Status and text are compared in one step; the sum is a std::string, so make_pair yields the
    // very type that run_on returns.
    EXPECT_EQ(std::make_pair(1, "corvane: stopped: " + c.line + "\n"), run_on(t.text(), dir))
        << c.name;
  }
  {  // A report left by an earlier run.
    TempDir dir;
    // Written before the run, so that the program meets an existing report when it comes to create
    // its own.
    dir.write("corvane_out.txt", "earlier");
    // The message gives the path with symbolic links resolved, and the temporary folder may be
    // reached through one. canonical needs an existing path, which holds while dir is alive.
    const std::string real = std::filesystem::canonical(dir.path()).string();
    // The model is the unchanged default, so the old report is the only cause of the stop.
    EXPECT_EQ(std::make_pair(1, "corvane: stopped: the report file cannot be created, " + real +
                                    "/corvane_out.txt already exists: remove it or run in an "
                                    "empty folder\n"),
              run_on(ModelText().text(), dir));
    // The refusal must come before anything is truncated or written: the earlier content is still
    // there, byte for byte.
    EXPECT_EQ("earlier", dir.read("corvane_out.txt"));
  }
}

// The counterpart of the tests above: the unchanged default model runs to its end with status 0,
// which shows that the stops there come from each row's change and not from the model itself.
TEST(StopLine, CompleteRunsWriteNoLine) {
  TempDir dir;
  // The empty stream is what remains after run_on has taken off a leading note, if there was one.
  EXPECT_EQ(std::make_pair(0, std::string()), run_on(ModelText().text(), dir));
}

}  // namespace
}  // namespace corvane::testing

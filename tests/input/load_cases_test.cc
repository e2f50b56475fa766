// The sections after (LOAD): every stop of (LCASE) and (COMBO) with the line it names, and
// every finding of the check on its line.
#include "input/load_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/model_text.h"
#include "main/check.h"
#include "main/run_analysis.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

// The default model with `after` between (LOAD) and (QUIT) (its first line is line 31).
std::string with_sections(const std::string& after) {
  ModelText t;
  t.quit = after + "(QUIT)\n";
  return t.text();
}

// A stop is checked on two channels: `console` is the short message on the screen, `line` the full
// sentence on the error stream. `line` is a std::string because it is put together at run time
// from literals, `at`, the line number and `of`.
struct Stopped {
  const char* after;    // the sections after (LOAD)
  const char* console;  // the console message of the stop
  std::string line;     // the stop line after "corvane: stopped: "
};

// Every row goes through the whole program, not just the section reader, so the exit code and both
// messages are checked as a user would get them.
TEST(LoadCaseSections, EveryStopNamesItsLine) {
  const std::string at = ", at line ";
  const std::string of = " of corvane_inp.txt: ";
  const Stopped rows[] = {
      {"(LCASE)\nCASE= 3 : wind\nEND\n", " error: case# out of order/(LCASE)",
       "(LCASE) section: case 3 where case 2 comes next (cases are numbered in order, each "
       "once)" + at + "32" + of + "\"CASE= 3 : wind\""},
      {"(LCASE)\nCASE= 2\nNODE= 3 : 2 : 1.0\nCASE= 2 : again\nEND\n",
       " error: case# out of order/(LCASE)",
       "(LCASE) section: case 2 where case 3 comes next (cases are numbered in order, each "
       "once)" + at + "34" + of + "\"CASE= 2 : again\""},
      {"(LCASE)\nNODE= 3 : 2 : 1.0\nEND\n", " error: \"CASE=\" missed/(LCASE)",
       "(LCASE) section: a load line before the first \"CASE= k : title\" line" + at + "32" + of +
           "\"NODE= 3 : 2 : 1.0\""},
      {"(LCASE)\nCASE= 2\nNODE= 4 : 2 : 1.0\nEND\n", " error: node# out of range/(LCASE)",
       "(LCASE) section: node 4 is not in 1 ... 3" + at + "33" + of +
           "\"NODE= 4 : 2 : 1.0\""},
      {"(LCASE)\nCASE= 2\nNEQ= 1 : 1.0\nEND\n", " error: \"NEQ=\" not  for INPNEQ=0/(LCASE)",
       "(LCASE) section: loads on equations (NEQ=) need INPNEQ = 1; give them on nodes" + at +
           "33" + of + "\"NEQ= 1 : 1.0\""},
      {"(LCASE)\nCASE= x\nEND\n", "x error: not integer/NUMB",
       "a number holds the character 'x' where a digit must stand" + at + "32" + of +
           "\"CASE= x\""},
      {"(COMBO)\nLIN= 2 : 1.0 1\nEND\n", " error: combination# out of order/(COMBO)",
       "(COMBO) section: combination 2 where combination 1 comes next (combinations are "
       "numbered in order, each once)" + at + "32" + of + "\"LIN= 2 : 1.0 1\""},
      {"(COMBO)\nLIN= 1 : 1.0 1\nENV= 1 : 1\nEND\n", " error: combination# out of order/(COMBO)",
       "(COMBO) section: combination 1 where combination 2 comes next (combinations are "
       "numbered in order, each once)" + at + "33" + of + "\"ENV= 1 : 1\""},
      {"(LCASE)\nCASE= 2\nEND\n(COMBO)\nLIN= 1 : 1.0 1  1.5 3\nEND\n",
       " error: case# out of range/(COMBO)",
       "(COMBO) section: case 3 does not exist (the cases are 1 ... 2)" + at + "35" + of +
           "\"LIN= 1 : 1.0 1  1.5 3\""},
      {"(COMBO)\nLIN= 1 : 1.0 1  2.0 1\nEND\n", " error: case# repeated/(COMBO)",
       "(COMBO) section: case 1 appears twice in the combination (a case at most once a line)" +
           at + "32" + of + "\"LIN= 1 : 1.0 1  2.0 1\""},
      {"(COMBO)\nLIN= 1 : 1,5 1\nEND\n", ", error: not integer/NUMB",
       "a number holds the character ',' where a digit must stand" + at + "32" + of +
           "\"LIN= 1 : 1,5 1\""},
      {"(COMBO)\nLIN= 1 : 1.5\nEND\n", " error: factor/case# pairs missed/(COMBO)",
       "(COMBO) section: a factor without its case number (the terms are pairs \"factor "
       "case\")" + at + "32" + of + "\"LIN= 1 : 1.5\""},
      {"(COMBO)\nLIN= 1 :  : title\nEND\n", " error: factor/case# pairs missed/(COMBO)",
       "(COMBO) section: the combination has no terms (write \"LIN= c : f1 k1 f2 k2 ...\")" + at +
           "32" + of + "\"LIN= 1 :  : title\""},
      {"(COMBO)\nLIN= 1 : 1.0 1\nENV= 2 : 1\nENV= 3 : 1 2\nEND\n", " error: ENV of an ENV/(COMBO)",
       "(COMBO) section: combination 2 is an envelope; an envelope lists linear (LIN) "
       "combinations only" + at + "34" + of + "\"ENV= 3 : 1 2\""},
      {"(COMBO)\nLIN= 1 : 1.0 1\nENV= 2 : 1 3\nEND\n", " error: combination# out of range/(COMBO)",
       "(COMBO) section: combination 3 does not exist before this line (an envelope lists LIN "
       "combinations given above it)" + at + "33" + of + "\"ENV= 2 : 1 3\""},
      {"(COMBO)\nLIN= 1 : 1.0 1\nENV= 2 : 1 1\nEND\n", " error: combination# repeated/(COMBO)",
       "(COMBO) section: combination 1 appears twice in the envelope" + at + "33" + of +
           "\"ENV= 2 : 1 1\""},
      {"(COMBO)\nENV= 1 :\nEND\n", " error: combination#s missed/(COMBO)",
       "(COMBO) section: the envelope lists no combination (write \"ENV= c : c1 c2 ...\")" + at +
           "32" + of + "\"ENV= 1 :\""},
      {"(COMBO)\nLIN= 1 : 1.0 1\n\nEND\n", " error: \"LIN=\"or\"ENV=\"missed/(COMBO)",
       "(COMBO) section: a line that is neither \"LIN= c : ...\" nor \"ENV= c : ...\" (a blank "
       "line, or END missing)" + at + "33" + of + "\"\""},
      {"(COMBO)\nLIN= 1 : 1.0 1\nEND\n(LCASE)\nEND\n", " error: (QUIT) missed.",
       "the line after the (COMBO) section's END must be \"(QUIT)\"" + at + "34" + of +
           "\"(LCASE)\""},
      {"(LCASE)\nCASE= 2\nEND\n(LOAD)\n", " error: (QUIT) missed.",
       "the line after the (LCASE) section's END must be \"(QUIT)\" or \"(COMBO)\"" + at + "34" +
           of + "\"(LOAD)\""},
  };
  for (const Stopped& r : rows) {
    // A new directory and platform for each row keep the files and messages of one stop out of the
    // next comparison.
    TempDir dir;
    dir.write("corvane_inp.txt", with_sections(r.after));
    MemoryPlatform io(dir.path());
    io.batch = true;
    // The EXPECT forms let the remaining rows run after a mismatch, and `r.after` in the message
    // tells which row failed.
    EXPECT_EQ(1, run_program(io)) << r.after;
    // The error stream is compared as a whole, so a second message or a missing newline fails the
    // row too.
    EXPECT_EQ("corvane: stopped: " + r.line + "\n", io.errors) << r.after;
    // The console also holds the echo of the earlier sections, so the message is searched for. The
    // \r\n ties it to the end of a record.
    EXPECT_NE(std::string::npos, io.console.find(std::string(r.console) + "\r\n")) << r.after;
  }
}

TEST(LoadCaseSections, TitlesAndCommentsDoNotCloseASection) {
  // A title holding END, a comment after END and a first word that only begins with END:
  // only a line whose first word is END closes the section.
  Sandbox sb;
  // This text differs from the accepted one below just by the line "ENDING= 1". If a first word
  // that merely begins with END closed the section, the message would be about the line after END
  // instead of a load line.
  sb.input(with_sections("(LCASE)\nCASE= 2 : PENDING removal, END of span\nENDING= 1\n"
                         "NODE= 3 : 2 : 1.0\n  END   ! cases done\n(COMBO)\n"
                         "LIN= 1 : 1.35 1 -1.5 2 : END state\nENV= 2 : 1 : ULS\nEND\n"));
  ASSERT_EQ("stop", sb.run(read_input));  // "ENDING= 1" is a load line (LCASE) refuses
  EXPECT_EQ(" error: \"ELE=\"or\"NODE=\"or\"NEQ=\"missed/(LCASE)\r\n", last_record(sb.io.console));
  Sandbox ok;
  // Without "ENDING= 1" the same text is accepted. The titles with END in them stay whole, and the
  // indented END with a remark behind it still closes (LCASE).
  ok.input(with_sections("(LCASE)\nCASE= 2 : PENDING removal, END of span\n"
                         "NODE= 3 : 2 : 1.0\n  END   ! cases done\n(COMBO)\n"
                         "LIN= 1 : 1.35 1 -1.5 2 : END state\nENV= 2 : 1 : ULS\nEND\n"));
  ASSERT_EQ("", ok.run(read_input));
  const Model& m = ok.s.m;
  // NCASES counts load cases alone: the one of (LOAD) and case 2. STATES holds those two followed
  // by the LIN combination, hence 3 entries. The ASSERTs guard the indexing below.
  ASSERT_EQ(2, m.NCASES);
  ASSERT_EQ(3u, m.STATES.size());
  EXPECT_EQ("PENDING removal, END of span", m.STATES[1].title);
  EXPECT_EQ(1, m.STATES[1].load_lines);
  // A single load line acts on this slot, so its equation holds exactly 1.0 and no tolerance is
  // needed. NEQNOD turns node 3, slot 2 into the equation number.
  EXPECT_EQ(1.0, m.STATES[1].PVEC(m.NEQNOD(3, 2)));
  const LoadState& c = m.STATES[2];
  // Combination numbers start again at 1, so the state at index 2 carries number 1. The index in
  // STATES and the number in the file must not be mixed up.
  EXPECT_EQ(1, c.number);
  EXPECT_EQ("END state", c.title);
  ASSERT_EQ(2u, c.terms.size());
  EXPECT_EQ(1.35, c.terms[0].factor);
  EXPECT_EQ(-1.5, c.terms[1].factor);
  EXPECT_EQ(2, c.terms[1].load_case);
  ASSERT_EQ(1u, m.ENVELOPES.size());
  // Envelopes are kept apart from STATES but take their number from the sequence of the LIN lines,
  // so the first envelope here is number 2.
  EXPECT_EQ(2, m.ENVELOPES[0].number);
  // The list holds combination numbers as written in the file, not indices into STATES.
  EXPECT_EQ(std::vector<int>{1}, m.ENVELOPES[0].combinations);
}

TEST(LoadCaseSections, CheckFindsDoubtfulCasesAndCombinationsOnTheirLines) {
  const std::string after =
      "(LCASE)\n"                    // 31
      "CASE= 2 : live\n"             // 32
      "NODE= 3 : 2 : -5.0\n"         // 33
      "NODE= 1 : 2 : -5.0\n"         // 34: on a support
      "CASE= 3 : nothing yet\n"      // 35
      "CASE= 4 : unused\n"           // 36
      "NODE= 3 : 2 : -5.0\n"         // 37: the load of case 2 again, in a case of its own
      "END\n"                        // 38
      "(COMBO)\n"                    // 39
      "LIN= 1 : 1.35 1  1.5 2  0 3 : with a zero\n"  // 40
      "LIN= 2 : 0 1  0.0 2\n"        // 41
      "ENV= 3 : 1 : alone\n"         // 42
      "ENV= 4 : 1 2\n"               // 43
      "END\n";
  TempDir dir;
  dir.write("corvane_inp.txt", with_sections(after));
  MemoryPlatform io(dir.path());
  // The check returns 1 when it has findings, here with a model that reads without a stop.
  EXPECT_EQ(1, run_check(io));
  // The findings come in the order of the file lines, and the closing count of 6 matches them.
  // Combination 2 has two zero factors but gets one finding for the whole line, not one for each
  // term as in combination 1. The text goes to the console and the error stream stays empty.
  EXPECT_EQ(
      "corvane_inp.txt:34: the load is dropped: slot Y of node 1 is restrained (it has no "
      "equation): \"NODE= 1 : 2 : -5.0\"\n"
      "corvane_inp.txt:35: case 3 has no load lines: it is zero everywhere: \"CASE= 3 : nothing yet\"\n"
      "corvane_inp.txt:36: case 4 is used by no combination: \"CASE= 4 : unused\"\n"
      "corvane_inp.txt:40: the factor of case 3 is 0: the term adds nothing to combination 1: "
      "\"LIN= 1 : 1.35 1  1.5 2  0 3 : with a zero\"\n"
      "corvane_inp.txt:41: combination 2 has only factors of 0: it is zero everywhere: "
      "\"LIN= 2 : 0 1  0.0 2\"\n"
      "corvane_inp.txt:42: envelope 3 lists one combination only: it is that combination: "
      "\"ENV= 3 : 1 : alone\"\n"
      "6 findings in corvane_inp.txt\n",
      io.console);
  EXPECT_EQ("", io.errors);
}

TEST(LoadCaseSections, CasesWithoutCombinationsAreNoFinding) {
  // Without (COMBO) the cases are wanted for themselves.
  TempDir dir;
  dir.write("corvane_inp.txt", with_sections("(LCASE)\nCASE= 2 : live\nNODE= 3 : 2 : -5.0\nEND\n"));
  MemoryPlatform io(dir.path());
  // Case 2 is in no combination here either, but with no (COMBO) section that is not reported, and
  // a check without findings returns 0. The console text is added to the message so that an
  // unexpected finding can be read.
  EXPECT_EQ(0, run_check(io)) << io.console;
}

}  // namespace
}  // namespace corvane::testing

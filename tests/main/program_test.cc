// The program entry: banners, the operator pause and how a run ends.
#include "main/run_analysis.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace corvane {
namespace {

using testing::crlf;
using testing::TempDir;

const char* const kStartBanner =
    " ***************************************************\n"
    "   <corvane> Ver 18August2008 for 2D Frame Structures\n"
    "   (c) corvane developers, plane frame analysis\n"
    " ***************************************************\n";

TEST(ProgramEntry, EndOfKeyboardAtTheFirstPauseIsFatal) {
  TempDir dir;
  MemoryPlatform io(dir.path());
  EXPECT_EQ(run_program(io), 2);
  // The prompt is shown without a line end; nothing follows it on the console.
  EXPECT_EQ(io.console, crlf(kStartBanner) + "   corvane is waiting for your enter key strike....");
  EXPECT_EQ(io.errors, "corvane: fatal: end-of-file during read, unit 5, file stdin\n");
}

TEST(ProgramEntry, PromptLineIsEndedOnlyWhenTheKeyboardIsNoTerminal) {
  for (bool terminal : {false, true}) {
    TempDir dir;
    MemoryPlatform io(dir.path(), {"typed text is ignored"}, terminal);
    run_program(io);
    const std::string prompt = "   corvane is waiting for your enter key strike....";
    const std::string after = io.console.substr(crlf(kStartBanner).size());
    EXPECT_EQ(after.rfind(prompt + (terminal ? "  +-----" : "\r\n  +-----"), 0), 0u)
        << (terminal ? "terminal" : "pipe") << ": " << after;
    EXPECT_GE(io.lines_read, 1u);
  }
}

TEST(ProgramEntry, BatchNeverReadsTheKeyboardAndShowsWhatEmptyLinesWould) {
  // A model with INWAIT pauses while it is read as well; the batch run reads no keyboard line
  // at all and its console is that of a keyboard that gives empty lines forever.
  const std::string model =
      "(MEMO)\nEND\n(SYSTEM)\nINWAIT=1\nMENTS=1\nNODES=2\nNSECTS=1\nEND\n(NODE)\n"
      "NODE= 1 : 0.0 0.0\nNODE= 2 : 1.0 0.0\nEND\n(ELE)\nELE= 1 : 1 2 : 1\nEND\n(SECTYP)\n"
      "TYP= 1 : 1.0 1.0\nEND\n(DOF)\nNODE= 1 : 000\nNODE= 2 : 111\nEND\n(LOAD)\n"
      "NODE= 2 : 2 : -1.0\nEND\n(QUIT)\n";
  TempDir fed_dir, batch_dir;
  fed_dir.write("corvane_inp.txt", model);
  batch_dir.write("corvane_inp.txt", model);
  MemoryPlatform fed(fed_dir.path());
  fed.endless_keyboard = true;
  MemoryPlatform batch(batch_dir.path());
  batch.batch = true;
  EXPECT_EQ(0, run_program(fed));
  EXPECT_EQ(0, run_program(batch));
  EXPECT_EQ(fed.console, batch.console);
  EXPECT_EQ("", batch.errors);
  EXPECT_EQ(0u, batch.lines_read);
  // The start and the end, after each section from (SYSTEM) to (LOAD), after the section type.
  EXPECT_EQ(9u, fed.lines_read);
  EXPECT_EQ(fed_dir.read("corvane_out.txt"), batch_dir.read("corvane_out.txt"));
}

}  // namespace
}  // namespace corvane

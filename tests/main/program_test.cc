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

}  // namespace
}  // namespace corvane

// The command line of the corvane executable: --version and --help answer and end with status
// 0 without touching the folder, any other argument is refused with status 2, and without
// arguments the run starts as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "run_executable.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

bool folder_is_empty(const TempDir& d) { return std::filesystem::is_empty(d.path()); }

TEST(CommandLine, VersionAndHelpAnswerAndEnd) {
  TempDir dir;
  const ExeResult v = run_executable(CORVANE_EXE, {"--version"}, dir.path());
  EXPECT_EQ(0, v.status);
  EXPECT_EQ(0u, v.out.rfind("corvane ", 0)) << v.out;
  EXPECT_EQ(1, std::count(v.out.begin(), v.out.end(), '\n'));
  EXPECT_EQ("", v.err);

  const ExeResult h = run_executable(CORVANE_EXE, {"--help"}, dir.path());
  EXPECT_EQ(0, h.status);
  EXPECT_EQ(0u, h.out.rfind("usage: corvane\n", 0)) << h.out;
  EXPECT_NE(std::string::npos, h.out.find("corvane_inp.txt"));
  EXPECT_EQ("", h.err);
  // Neither waits for the operator nor reads or writes a file.
  EXPECT_TRUE(folder_is_empty(dir));
}

TEST(CommandLine, OtherArgumentsAreRefused) {
  TempDir dir;
  dir.write("corvane_inp.txt", "(MEMO)\nEND\n");
  const std::vector<std::vector<std::string>> refused = {
      {"-h"}, {"--versions"}, {"corvane_inp.txt"}, {"--help", "--version"}, {""}};
  for (const auto& args : refused) {
    const ExeResult r = run_executable(CORVANE_EXE, args, dir.path(), "", "\n\n\n");
    EXPECT_EQ(2, r.status) << args[0];
    EXPECT_EQ("usage: corvane [--help | --version] (the run itself takes no arguments)\n", r.err);
    EXPECT_EQ("", r.out);
  }
  EXPECT_FALSE(dir.exists("corvane_out.txt"));
}

TEST(CommandLine, WithoutArgumentsTheRunStarts) {
  // No input file: the run shows the start banner, waits, and stops at the input file's open
  // with the message of a missing file, exit status 1 (a stop: the run did not succeed).
  TempDir dir;
  const ExeResult r = run_executable(CORVANE_EXE, {}, dir.path(), "", "\n\n");
  EXPECT_EQ(1, r.status) << r.err;
  EXPECT_EQ(0u, r.out.rfind(" ***************************************************\r\n", 0));
  EXPECT_NE(std::string::npos, r.out.find("   corvane is waiting for your enter key strike...."));
  EXPECT_NE(std::string::npos, r.out.find("29 error: OPEN_FILE error!"));
  EXPECT_EQ("", r.err);
}

}  // namespace
}  // namespace corvane::testing

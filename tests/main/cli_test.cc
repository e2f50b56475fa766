// The command line of the corvane executable: --version and --help answer and end with status
// 0 without touching the folder, an unknown argument is refused with status 2, -C chooses the
// folder, and without arguments the run starts as before.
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

  for (const char* help : {"--help", "-h"}) {
    const ExeResult h = run_executable(CORVANE_EXE, {"--batch", help}, dir.path());
    EXPECT_EQ(0, h.status);
    EXPECT_EQ(0u, h.out.rfind("usage: corvane [-h | --help]", 0)) << h.out;
    EXPECT_NE(std::string::npos, h.out.find("corvane_inp.txt"));
    EXPECT_EQ("", h.err);
  }
  // Neither waits for the operator nor reads or writes a file.
  EXPECT_TRUE(folder_is_empty(dir));
}

TEST(CommandLine, UnknownArgumentsAreRefused) {
  TempDir dir;
  dir.write("corvane_inp.txt", "(MEMO)\nEND\n");
  const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
      {{"--versions"}, "unknown option '--versions'"},
      {{"corvane_inp.txt"}, "unknown option 'corvane_inp.txt'"},
      {{"--batch", "-C"}, "option '-C' needs a value DIR"},
      {{"--stations", "5"},
       "option '--stations' refuses the value '5': it takes a whole number from 11 to 100000"},
      {{""}, "unknown option ''"}};
  for (const auto& [args, why] : refused) {
    const ExeResult r = run_executable(CORVANE_EXE, args, dir.path(), "", "\n\n\n");
    EXPECT_EQ(2, r.status) << why;
    EXPECT_EQ("corvane: " + why +
                  "\nusage: corvane [-h | --help] [--version] [--batch] [--check] [-C DIR]"
                  " [--results] [--replace] [--reorder] [--stations N] [--all-states]\n",
              r.err);
    EXPECT_EQ("", r.out);
  }
  EXPECT_FALSE(dir.exists("corvane_out.txt"));
}

// The model of the run of -C: a file that holds only its memo stops in (SYSTEM), after the
// report has been created in the run's folder.
constexpr const char* kMemoOnly = "(MEMO)\nEND\n";

TEST(CommandLine, DashCRunsInTheFolderGivenRelativeOrAbsolute) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("a/b"));
  write_file(dir.file("a/b/corvane_inp.txt"), kMemoOnly);
  const std::vector<std::vector<std::string>> forms = {
      {"--batch", "-C", "a/b"}, {"--batch", "-C", dir.file("a/b")}, {"--batch", "-C", "a", "-C", "b"}};
  for (const auto& args : forms) {
    std::filesystem::remove(dir.file("a/b/corvane_out.txt"));
    // $CORVANE_DIR names another folder: -C wins.
    const ExeResult r = run_executable(CORVANE_EXE, args, dir.path(), dir.file("elsewhere"));
    EXPECT_NE(std::string::npos, r.out.find(" opened : C:\\corvane\\corvane_inp.txt")) << args[2];
    EXPECT_TRUE(std::filesystem::exists(dir.file("a/b/corvane_out.txt"))) << args[2];
    EXPECT_FALSE(std::filesystem::exists(dir.file("corvane_out.txt")));
  }
  // Without -C, $CORVANE_DIR still chooses the folder.
  std::filesystem::remove(dir.file("a/b/corvane_out.txt"));
  run_executable(CORVANE_EXE, {"--batch"}, dir.path(), dir.file("a/b"));
  EXPECT_TRUE(std::filesystem::exists(dir.file("a/b/corvane_out.txt")));
}

TEST(CommandLine, CheckListsTheFindingsWithoutARun) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("model"));
  // A complete model whose load names an equation the model does not have.
  write_file(dir.file("model/corvane_inp.txt"),
             "(MEMO)\nEND\n(SYSTEM)\nINPNEQ = 1\nMENTS = 1\nNODES = 2\nNSECTS = 1\nEND\n(NODE)\n"
             "NODE= 1 : 0.0 0.0\nNODE= 2 : 1.0 0.0\nEND\n(ELE)\nELE= 1 : 1 2 : 1\nEND\n(SECTYP)\n"
             "TYP= 1 : 1.0 1.0\nEND\n(DOF)\nELE= 1 : 0 0 0 1 2 3\nEND\n(LOAD)\nNEQ= 4 : 1.0\nEND\n"
             "(QUIT)\n");
  // No keyboard input at all: the check never waits.
  const ExeResult r = run_executable(CORVANE_EXE, {"--check", "-C", "model"}, dir.path());
  EXPECT_EQ(1, r.status) << r.err;
  EXPECT_EQ("corvane_inp.txt:23: the load is dropped: equation 4 is not in 1 ... NDOFS = 3: "
            "\"NEQ= 4 : 1.0\"\n1 finding in corvane_inp.txt\n",
            r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.file("model")),
                             std::filesystem::directory_iterator()));
}

// The check of an input that a run stops at lists what it found before the stop, then gives
// the stop line with the line that caused the stop; the run gives the same stop line.
TEST(CommandLine, CheckOfAStoppedInputListsTheFindingsBeforeTheStop) {
  TempDir dir;
  dir.write("corvane_inp.txt",
            "(MEMO)\nEND\n(SYSTEM)\nMENTS = 1 beam\nNODS = 2\nNSECTS = 1\nEND\n(NODE)\n"
            "NODE= 1 : 0.0 0.0\nNODE= 2 : 1.0 0.0\nEND\n");
  const std::string stop =
      "corvane: stopped: (NODE) section: more node lines than NODES = 0, at line 9 of "
      "corvane_inp.txt: \"NODE= 1 : 0.0 0.0\"; NODES = 0: line 5 \"NODS = 2\" sets no keyword\n";
  const ExeResult check = run_executable(CORVANE_EXE, {"--check"}, dir.path());
  EXPECT_EQ(1, check.status);
  EXPECT_EQ("corvane_inp.txt:4: words after the values the line needs are not read: \"beam\": "
            "\"MENTS = 1 beam\"\n"
            "corvane_inp.txt:5: (SYSTEM) has no keyword NODS: the line sets nothing: \"NODS = 2\"\n"
            "2 findings in corvane_inp.txt before line 9, where the run stops\n",
            check.out);
  EXPECT_EQ(stop, check.err);
  const ExeResult run = run_executable(CORVANE_EXE, {"--batch"}, dir.path());
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(stop, run.err);
}

// A folder that does not exist, or that is a file, is the same stop whether -C or
// $CORVANE_DIR names it: the banner, the input file's open error, status 1 and a line that
// names the folder. The check says the same.
TEST(CommandLine, AFolderThatIsNotThereStopsAlikeForDashCAndCorvaneDir) {
  TempDir dir;
  dir.write("plain-file", "not a folder\n");
  const std::string real = std::filesystem::canonical(dir.path()).string();
  const std::pair<const char*, const char*> folders[] = {
      {"nowhere", "the folder @/nowhere does not exist"},
      {"plain-file/sub", "the folder @/plain-file/sub does not exist"},
      {"plain-file", "@/plain-file is not a folder"}};
  for (const auto& [name, what] : folders) {
    std::string place = what;
    place.replace(place.find('@'), 1, real);
    const std::string why = "corvane: stopped: the input file cannot be opened, " + place +
                            ": create it and write the model there, or run where the model is "
                            "(-C DIR or $CORVANE_DIR)\n";
    const ExeResult by_option = run_executable(CORVANE_EXE, {"--batch", "-C", name}, dir.path());
    const ExeResult by_env = run_executable(CORVANE_EXE, {"--batch"}, dir.path(), dir.file(name));
    EXPECT_EQ(1, by_option.status) << name;
    EXPECT_EQ(why, by_option.err);
    EXPECT_NE(std::string::npos, by_option.out.find("29 error: OPEN_FILE error!")) << by_option.out;
    EXPECT_EQ(by_env.status, by_option.status);
    EXPECT_EQ(by_env.out, by_option.out);
    EXPECT_EQ(by_env.err, by_option.err);
    const ExeResult check = run_executable(CORVANE_EXE, {"--check", "-C", name}, dir.path());
    EXPECT_EQ(1, check.status);
    EXPECT_EQ(why, check.err);
  }
}

TEST(CommandLine, APathAMessageQuotesStaysOnOneLine) {
  // Control characters in a folder's name are written escaped, so that every reason is one
  // line: a missing folder through -C or $CORVANE_DIR, one under a file, and a folder that
  // exists (a results file in its way refuses the run).
  TempDir dir;
  const std::string odd = "a\nb\tc\x1b[31m\\d";
  const std::string shown = "a\\nb\\tc\\x1B[31m\\\\d";
  std::filesystem::create_directory(dir.file(odd));
  dir.write(odd + "/corvane_inp.txt", "(MEMO)\nEND\n");
  dir.write(odd + "/corvane_res.json", "earlier");
  struct Row {
    std::vector<std::string> args;
    std::string corvane_dir;
    int status;
    std::string has;
  };
  const std::string missing = "no\nsuch";
  for (const Row& row : {
           Row{{"--batch", "-C", missing}, "", 1, "/no\\nsuch does not exist"},
           Row{{"--batch"}, dir.file(missing), 1, "/no\\nsuch does not exist"},
           Row{{"--batch"}, dir.file(odd) + "/corvane_inp.txt/x", 1, shown + "/corvane_inp.txt/x"},
           Row{{"--batch", "--results", "-C", odd}, "", 2, "corvane: corvane_res.json exists"},
           Row{{"--batch", "--results"}, dir.file(odd), 2, shown + "/corvane_res.json exists"},
       }) {
    SCOPED_TRACE(row.has);
    const ExeResult r = run_executable(CORVANE_EXE, row.args, dir.path(), row.corvane_dir);
    EXPECT_EQ(row.status, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(row.has)) << r.err;
    EXPECT_EQ(r.err.size() - 1, r.err.find('\n')) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find('\t')) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find('\x1b')) << r.err;
  }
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
  EXPECT_EQ("corvane: stopped: the input file cannot be opened, " +
                std::filesystem::canonical(dir.path()).string() +
                "/corvane_inp.txt does not exist: write the model there, or run where it is "
                "(-C DIR)\n",
            r.err);
}

}  // namespace
}  // namespace corvane::testing

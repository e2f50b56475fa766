// The results stage at the top of its range, on the real executable: the memory a run takes
// stays bounded whatever --stations asks, and a signal during the results stage ends the run
// within moments, leaving no results file and no temporary one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "run_executable.h"
#include "test_support.h"

extern char** environ;

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

// A portal of `bays` bays and `storeys` storeys, fixed at the base, with a uniform load on
// every beam and a sway load at the top: 2·bays·storeys + storeys members.
std::string frame(int bays, int storeys) {
  std::string node, ele, dof, load;
  int nodes = 0, elements = 0;
  auto id = [&](int floor, int bay) { return floor * (bays + 1) + bay + 1; };
  for (int f = 0; f <= storeys; ++f) {
    for (int b = 0; b <= bays; ++b) {
      ++nodes;
      node += "NODE= " + std::to_string(id(f, b)) + " : " + std::to_string(6.0 * b) + " " +
              std::to_string(3.5 * f) + "\n";
      dof += "NODE= " + std::to_string(id(f, b)) + (f == 0 ? " : 000\n" : " : 111\n");
    }
  }
  for (int f = 1; f <= storeys; ++f) {
    for (int b = 0; b <= bays; ++b) {
      ele += "ELE= " + std::to_string(++elements) + " : " + std::to_string(id(f - 1, b)) + " " +
             std::to_string(id(f, b)) + " : 1\n";
    }
    for (int b = 0; b < bays; ++b) {
      ele += "ELE= " + std::to_string(++elements) + " : " + std::to_string(id(f, b)) + " " +
             std::to_string(id(f, b + 1)) + " : 2\n";
      load += "ELE= " + std::to_string(elements) + " GBL : 0.0 -10.0 0.0 -10.0\n";
    }
  }
  load += "NODE= " + std::to_string(id(storeys, 0)) + " : 1 : 5.0\n";
  return "(MEMO)\nresults stage limits\nEND\n(SYSTEM)\nELE_LIB = B2D_LIN\nMENTS = " +
         std::to_string(elements) + "\nNODES = " + std::to_string(nodes) +
         "\nNSECTS = 2\nINPNEQ = 0\nEND\n(NODE)\n" + node + "END\n(ELE)\n" + ele +
         "END\n(SECTYP)\nTYP= 1 : 2.0E6 8.0E4\nTYP= 2 : 2.0E6 5.0E4\nEND\n(DOF)\n" + dof +
         "END\n(LOAD)\n" + load + "END\n(QUIT)\n";
}

// Whether the folder holds a results file or a temporary one.
bool any_results(const std::string& dir) {
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().rfind("corvane_res", 0) == 0) return true;
  }
  return false;
}

TEST(ResultsStageLimits, MemoryStaysBoundedAtTheLargestStationCount) {
  // 15 members at 100,000 stations: some 240 MB of results pass through the stage, which
  // holds only a few members' texts at a time.
  TempDir dir;
  dir.write("corvane_inp.txt", frame(2, 3));
  // Under AddressSanitizer the blocks the program frees are held in a quarantine of up to
  // 256 MB, which is the sanitizer's memory, not the program's: it is kept small here.
  const char* const script =
      "cd \"$0\" && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8\" "
      "exec \"$@\"";
  const ExeResult plain = run_executable(CORVANE_EXE, {"--batch"}, dir.path(), "", "", script);
  ASSERT_EQ(0, plain.status) << plain.err;
  fs::remove(dir.file("corvane_out.txt"));
  const ExeResult top = run_executable(CORVANE_EXE, {"--batch", "--stations", "100000"},
                                       dir.path(), "", "", script);
  ASSERT_EQ(0, top.status) << top.err;
  EXPECT_GT(fs::file_size(dir.file("corvane_res_stations.csv")), 100u << 20);
  const long above_kib = top.max_rss_kib - plain.max_rss_kib;
  EXPECT_LT(above_kib, 200L * 1024) << "peak " << top.max_rss_kib << " KiB against "
                                    << plain.max_rss_kib << " KiB";
  RecordProperty("peak_above_plain_kib", std::to_string(above_kib));
}

TEST(ResultsStageLimits, ASignalDuringTheResultsEndsTheRunAtOnceWithoutResults) {
  // 35 members at 100,000 stations: the results stage alone would write some 560 MB. SIGTERM
  // once the results are being written ends the run within a moment, by the signal, with
  // the fatal line, the report complete and not one results file or temporary left.
  TempDir dir;
  dir.write("corvane_inp.txt", frame(3, 5));
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  const std::string err = dir.file("stderr.txt");
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string exe = CORVANE_EXE, batch = "--batch", st = "--stations", n = "100000",
              c = "-C", folder = dir.path();
  char* argv[] = {exe.data(), batch.data(), st.data(), n.data(), c.data(), folder.data(),
                  nullptr};
  pid_t pid = -1;
  ASSERT_EQ(0, posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, environ));
  posix_spawn_file_actions_destroy(&fa);

  // Wait until a temporary results file holds some megabytes.
  const auto start = std::chrono::steady_clock::now();
  bool writing = false;
  while (!writing && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    for (const auto& e : fs::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      std::error_code ec;
      if (name.rfind("corvane_res_stations.csv.", 0) == 0 &&
          fs::file_size(e.path(), ec) > (8u << 20)) {
        writing = true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(writing) << "the results stage was not reached";
  ASSERT_EQ(0, ::kill(pid, SIGTERM));
  const auto sent = std::chrono::steady_clock::now();
  int status = 0;
  ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
  EXPECT_LT(took, 2.0) << "the run went on after the signal";
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(SIGTERM, WTERMSIG(status));
  EXPECT_EQ("corvane: fatal: interrupted by signal SIGTERM\n", read_file(err));
  EXPECT_FALSE(any_results(dir.path()));
  EXPECT_NE(std::string::npos,
            dir.read("corvane_out.txt").find("<corvane> : Ver 18AUG08 executed"));
}

}  // namespace
}  // namespace corvane::testing

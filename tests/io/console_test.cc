// The real console of the executable, which a file or a pipe takes in large blocks: every
// prompt is out before the run waits for the operator, and a line on the error stream meets the
// console records, where the two streams are one (2>&1), exactly where the run wrote it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "run_executable.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

std::string case_file(const std::string& name, const std::string& file) {
  return read_file(std::string(CORVANE_CASES) + "/" + name + "/" + file);
}

TEST(Console, ErrorLinesMeetTheConsoleWhereTheRunWroteThem) {
  // Each case runs with the console and the error stream apart, and with both on one file.
  // The latter must be the console of the first with the error text put in at the point of
  // the run where it was written: before the record named here, or at the end.
  struct Case {
    const char* name;
    const char* before;  // in the record the error text comes right before; "" the end
  };
  const Case cases[] = {
      // a warning in the decomposition; the run goes on
      {"analysis-mechanism-warning", "+------ System Stiffness LDLT-Decomposed"},
      // fatal errors: the input file or the keyboard ends
      {"bad-eof-load", ""},
      {"input-inwait", ""},
  };
  // One open file (2>&1), where the error lines go among the console's bytes; and one pipe
  // opened twice, where the console is flushed before every error line.
  const char* const joined[] = {"cd \"$0\" && exec \"$@\" 2>&1",
                                "cd \"$0\" && { \"$@\" 2>/proc/self/fd/1; } | cat"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string input = case_file(c.name, "corvane_inp.txt");
    const std::string keyboard = std::string(c.name) == "input-inwait"
                                     ? case_file(c.name, "keyboard.txt")
                                     : std::string(100, '\n');
    TempDir apart_dir;
    apart_dir.write("corvane_inp.txt", input);
    const ExeResult apart = run_executable(CORVANE_EXE, {}, apart_dir.path(), "", keyboard);
    ASSERT_FALSE(apart.err.empty());
    ASSERT_GT(apart.out.size(), 1000u);
    std::size_t split = apart.out.size();
    if (c.before[0] != '\0') {
      const std::size_t at = apart.out.find(c.before);
      ASSERT_NE(std::string::npos, at);
      split = apart.out.rfind('\n', at) + 1;
    }
    for (const char* script : joined) {
      SCOPED_TRACE(script);
      TempDir one_dir;
      one_dir.write("corvane_inp.txt", input);
      const ExeResult one = run_executable(CORVANE_EXE, {}, one_dir.path(), "", keyboard, script);
      EXPECT_EQ(apart.out.substr(0, split) + apart.err + apart.out.substr(split), one.out);
      EXPECT_EQ("", one.err);
    }
  }
}

// Reads from `fd` into `out` until `text` is there after `from`, and returns the end of it;
// npos when the other end closes or nothing comes for `seconds`.
std::size_t read_until(int fd, std::string& out, const std::string& text, std::size_t from,
                       int seconds) {
  for (;;) {
    const std::size_t at = out.find(text, from);
    if (at != std::string::npos) return at + text.size();
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, seconds * 1000) <= 0) return std::string::npos;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return std::string::npos;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

TEST(Console, EveryPromptIsOutBeforeTheRunWaits) {
  // The console is a pipe, and the keyboard another that gets a line only once the prompt has
  // come through the console: a prompt left in the console's buffer would leave the run and
  // this test waiting for each other until the test gives up. The model pauses after every
  // section of the input and within the echoes of the reader.
  TempDir dir;
  dir.write("corvane_inp.txt", case_file("input-inwait", "corvane_inp.txt"));
  signal(SIGPIPE, SIG_IGN);  // a run that ended early must fail the test, not end it
  int to_child[2];
  int from_child[2];
  ASSERT_EQ(0, pipe2(to_child, O_CLOEXEC));
  ASSERT_EQ(0, pipe2(from_child, O_CLOEXEC));
  // Above the standard descriptors, which the test process may have been started without.
  for (int* fd : {&to_child[0], &to_child[1], &from_child[0], &from_child[1]}) {
    const int high = fcntl(*fd, F_DUPFD_CLOEXEC, 3);
    close(*fd);
    *fd = high;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, to_child[0], 0);
  posix_spawn_file_actions_adddup2(&fa, from_child[1], 1);
  const std::string script = kRunInFolder;
  std::vector<std::string> args = {"/bin/sh", "-c", script, dir.path(), CORVANE_EXE};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(0, posix_spawn(&pid, "/bin/sh", &fa, nullptr, argv.data(), environ));
  posix_spawn_file_actions_destroy(&fa);
  close(to_child[0]);
  close(from_child[1]);

  const std::string prompt = "   corvane is waiting for your enter key strike....";
  std::string out;
  int prompts = 0;
  for (std::size_t from = 0;;) {
    from = read_until(from_child[0], out, prompt, from, 10);
    if (from == std::string::npos) break;
    ++prompts;
    ASSERT_EQ(1, write(to_child[1], "\n", 1)) << strerror(errno);
  }
  close(to_child[1]);
  close(from_child[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // The start; one after each section from (SYSTEM) on, which sets INWAIT; one for each of
  // the two section types of the (SECTYP) echo; the end.
  EXPECT_EQ(10, prompts);
  EXPECT_NE(std::string::npos, out.find("quit: <corvane> Ver 18August2008 executed"));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace corvane::testing

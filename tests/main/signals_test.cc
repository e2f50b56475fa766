// The signals that end a run, on the real executable: a run waiting for the operator ends at
// once with the fatal line and by the signal itself, every file closed with whole records; a
// signal ignored when the run started stays ignored; a second signal ends the process at
// once even when the run cannot get to a record boundary. (Kills at random moments, while
// large files are written, are the loop of tests/signals/kill_loop.py.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

extern char** environ;

namespace corvane::testing {
namespace {

// How a run is started.
struct Start {
  bool console_pipe = false;  // the console is a pipe nobody reads (else a file)
  bool ignore_hup = false;    // SIGHUP is ignored when the run starts, as under nohup
  bool batch = false;         // --batch: the pauses do not wait
};

// A run of the executable in `dir` whose keyboard is a pipe this test holds, so that the run
// waits at a pause for as long as the test wants.
class Child {
 public:
  explicit Child(const TempDir& dir, Start how = {}) : dir_(dir) {
    const bool console_pipe = how.console_pipe;
    const bool ignore_hup = how.ignore_hup;
    int keyboard[2];
    EXPECT_EQ(0, pipe(keyboard));
    keyboard_ = keyboard[1];
    if (console_pipe) {
      int console[2];
      EXPECT_EQ(0, pipe(console));
      console_ = console[0];
      console_in_ = console[1];
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, keyboard[0], 0);
    if (console_pipe) {
      posix_spawn_file_actions_adddup2(&fa, console_in_, 1);
    } else {
      posix_spawn_file_actions_addopen(&fa, 1, dir.file("console.txt").c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&fa, 2, dir.file("stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t set;
    sigemptyset(&set);
    posix_spawnattr_setsigmask(&attr, &set);
    for (int sig : {SIGINT, SIGTERM}) sigaddset(&set, sig);
    if (!ignore_hup) sigaddset(&set, SIGHUP);
    posix_spawnattr_setsigdefault(&attr, &set);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const std::string folder = dir.path();
    std::vector<std::string> args = {CORVANE_EXE, "-C", folder};
    if (how.batch) args.emplace_back("--batch");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // An ignored disposition is inherited across exec: this process ignores SIGHUP for the
    // moment of the spawn.
    struct sigaction ign {}, old {};
    ign.sa_handler = SIG_IGN;
    if (ignore_hup) sigaction(SIGHUP, &ign, &old);
    EXPECT_EQ(0, posix_spawn(&pid_, CORVANE_EXE, &fa, &attr, argv.data(), environ));
    if (ignore_hup) sigaction(SIGHUP, &old, nullptr);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    close(keyboard[0]);
  }
  ~Child() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(keyboard_);
    if (console_ >= 0) close(console_);
    if (console_in_ >= 0) close(console_in_);
  }

  // Waits until the console file holds `count` prompts; false after ten seconds.
  bool wait_for_prompts(int count) const {
    const std::string prompt = "   corvane is waiting for your enter key strike....";
    for (int i = 0; i < 1000; ++i) {
      const std::string shown = dir_.read("console.txt");
      int seen = 0;
      for (std::size_t at = shown.find(prompt); at != std::string::npos;
           at = shown.find(prompt, at + 1)) {
        ++seen;
      }
      if (seen >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Waits until the console pipe has filled, so that the run waits inside a write to it: the
  // pipe holds at least half its capacity and takes nothing more for 100 ms (the pipe's
  // pages are not packed to the last byte). False after ten seconds.
  bool wait_for_full_console() const {
    const int capacity = fcntl(console_, F_GETPIPE_SZ);
    int before = -1;
    for (int i = 0; i < 100 && capacity > 0; ++i) {
      int queued = 0;
      if (ioctl(console_, FIONREAD, &queued) != 0) return false;
      if (queued == before && 2 * queued >= capacity) return true;
      before = queued;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // True when the process is still running after `ms` milliseconds.
  bool alive_after(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return waitpid(pid_, &status_, WNOHANG) == 0;
  }
  void send(int sig) const { kill(pid_, sig); }
  // The operator presses Enter.
  void enter() const { EXPECT_EQ(1, write(keyboard_, "\n", 1)); }
  // Waits for the end; the signal that ended the process, or -1 when it exited.
  int ended_by() {
    if (!ended_) waitpid(pid_, &status_, 0);
    ended_ = true;
    return WIFSIGNALED(status_) ? WTERMSIG(status_) : -1;
  }
  std::string console() const { return dir_.read("console.txt"); }
  std::string errors() const { return dir_.read("stderr.txt"); }

 private:
  const TempDir& dir_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
  int keyboard_ = -1;
  int console_ = -1;     // the read end of the console pipe, never read
  int console_in_ = -1;  // its write end
};

// A model that pauses after each section (INWAIT = 1).
const char* const kPausing =
    "(MEMO)\nwaits after each section\nEND\n(SYSTEM)\nINWAIT=1\nMENTS=1\nNODES=2\nNSECTS=1\n"
    "END\n(NODE)\nNODE= 1 : 0.0 0.0\nNODE= 2 : 1.0 0.0\nEND\n(ELE)\nELE= 1 : 1 2 : 1\nEND\n"
    "(SECTYP)\nTYP= 1 : 1.0 1.0\nEND\n(DOF)\nNODE= 1 : 000\nNODE= 2 : 111\nEND\n(LOAD)\n"
    "NODE= 2 : 2 : -1.0\nEND\n(QUIT)\n";

TEST(EndingSignal, EndsAWaitingRunByTheSignalWithTheFatalLine) {
  // At the first pause (no file yet) and at the pause after (SYSTEM), when the report holds
  // its first block.
  struct Row {
    int sig;
    const char* name;
    int pauses;
  };
  for (const Row& row : {Row{SIGINT, "SIGINT", 1}, Row{SIGTERM, "SIGTERM", 1},
                         Row{SIGHUP, "SIGHUP", 1}, Row{SIGTERM, "SIGTERM", 2}}) {
    SCOPED_TRACE(std::string(row.name) + " at pause " + std::to_string(row.pauses));
    TempDir dir;
    dir.write("corvane_inp.txt", kPausing);
    Child run(dir);
    for (int k = 1; k < row.pauses; ++k) {
      ASSERT_TRUE(run.wait_for_prompts(k));
      run.enter();
    }
    ASSERT_TRUE(run.wait_for_prompts(row.pauses));
    run.send(row.sig);
    EXPECT_EQ(row.sig, run.ended_by());
    EXPECT_EQ(std::string("corvane: fatal: interrupted by signal ") + row.name + "\n",
              run.errors());
    const std::string console = run.console();
    const std::string prompt = "   corvane is waiting for your enter key strike....";
    EXPECT_EQ(console.size() - prompt.size(), console.rfind(prompt)) << "the run went on";
    if (row.pauses == 1) {
      EXPECT_FALSE(dir.exists("corvane_out.txt"));
    } else {
      const std::string report = dir.read("corvane_out.txt");
      EXPECT_NE(std::string::npos, report.find("  waits after each section"));
      EXPECT_EQ(std::string::npos, report.find("(SYSTEM)")) << "only the first block";
      EXPECT_EQ(report.size() - 2, report.rfind("\r\n"));
    }
  }
}

TEST(EndingSignal, ASignalIgnoredAtTheStartStaysIgnored) {
  // Under nohup SIGHUP is ignored: it does not end the run; SIGTERM does.
  TempDir dir;
  dir.write("corvane_inp.txt", kPausing);
  Child run(dir, Start{.ignore_hup = true});
  ASSERT_TRUE(run.wait_for_prompts(1));
  run.send(SIGHUP);
  EXPECT_TRUE(run.alive_after(200));
  run.send(SIGTERM);
  EXPECT_EQ(SIGTERM, run.ended_by());
  EXPECT_EQ("corvane: fatal: interrupted by signal SIGTERM\n", run.errors());
}

// A cantilever of `n` beam members, whose console is some 450 bytes a member.
std::string cantilever(int n) {
  std::string t = "(MEMO)\nEND\n(SYSTEM)\nMENTS=" + std::to_string(n) + "\nNODES=" +
                  std::to_string(n + 1) + "\nNSECTS=1\nEND\n(NODE)\n";
  for (int k = 1; k <= n + 1; ++k) t += "NODE= " + std::to_string(k) + " : " + std::to_string(k - 1) + ".0 0.0\n";
  t += "END\n(ELE)\n";
  for (int e = 1; e <= n; ++e) {
    t += "ELE= " + std::to_string(e) + " : " + std::to_string(e) + " " + std::to_string(e + 1) + " : 1\n";
  }
  t += "END\n(SECTYP)\nTYP= 1 : 1.0E6 1.0E6\nEND\n(DOF)\nNODE= 1 : 000\n";
  for (int k = 2; k <= n + 1; ++k) t += "NODE= " + std::to_string(k) + " : 111\n";
  return t + "END\n(LOAD)\nNODE= " + std::to_string(n + 1) + " : 2 : -1.0\nEND\n(QUIT)\n";
}

TEST(EndingSignal, ASecondSignalEndsTheProcessAtOnce) {
  // The console is a pipe that nobody reads: once it is full the run waits inside a write it
  // must finish before it can end, and the first signal cannot end it. The second does, at
  // once, by its default action.
  TempDir dir;
  dir.write("corvane_inp.txt", cantilever(1000));
  Child run(dir, Start{.console_pipe = true, .batch = true});
  ASSERT_TRUE(run.wait_for_full_console());
  run.send(SIGTERM);
  EXPECT_TRUE(run.alive_after(300)) << "the first signal ended a run inside a write";
  run.send(SIGTERM);
  EXPECT_EQ(SIGTERM, run.ended_by());
}

}  // namespace
}  // namespace corvane::testing

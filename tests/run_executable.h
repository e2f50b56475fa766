// Runs one of the project's executables as a separate process, for the end-to-end tests of
// their command lines: given arguments, folder, $CORVANE_DIR and keyboard input, it returns
// the exit status and what the process wrote to standard output and standard error.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "test_support.h"

extern char** environ;

namespace corvane::testing {

/// What a process left behind.
struct ExeResult {
  int status = -1;  // exit status, 128 + signal when killed
  std::string out;  // standard output
  std::string err;  // standard error
  double seconds = 0.0;  // wall time from start to end
  long max_rss_kib = 0;  // peak resident memory of the process
};

/// The shell script that runs the executable: it is called as `sh -c SCRIPT cwd exe args…`,
/// so "$0" is the folder and "$@" the command.
inline const char* const kRunInFolder = "cd \"$0\" && exec \"$@\"";

/// Runs `exe` with `args` in the folder `cwd`, with `input` as standard input and with
/// CORVANE_DIR set to `corvane_dir` (removed from the environment when empty). `script` may
/// replace the shell script that starts it (see kRunInFolder).
inline ExeResult run_executable(const std::string& exe, const std::vector<std::string>& args,
                                const std::string& cwd, const std::string& corvane_dir = "",
                                const std::string& input = "",
                                const std::string& script = kRunInFolder) {
  TempDir io;
  io.write("stdin", input);
  const std::string in = io.file("stdin"), out = io.file("stdout"), err = io.file("stderr");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("CORVANE_DIR=", 0) != 0) env.emplace_back(*e);
  }
  if (!corvane_dir.empty()) env.push_back("CORVANE_DIR=" + corvane_dir);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Through the shell, for its cd: sh -c SCRIPT cwd exe args…
  std::vector<std::string> argv_s = {"/bin/sh", "-c", script, cwd, exe};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);

  ExeResult r;
  pid_t pid;
  const auto start = std::chrono::steady_clock::now();
  const int rc = posix_spawn(&pid, "/bin/sh", &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return r;
  int st = 0;
  struct rusage ru {};
  wait4(pid, &st, 0, &ru);  // the shell execs the program: its usage is the program's
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.max_rss_kib = ru.ru_maxrss;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  r.out = io.read("stdout");
  r.err = io.read("stderr");
  return r;
}

}  // namespace corvane::testing

// Times the refusal of models no machine can hold (the end-to-end cases bad-sysk-memory and
// bad-count-max): the run must end with its fatal memory error at once, its tables refused
// before any of their memory is touched, not after paging. Prints the time of each whole run
// in-process; exits with status 1 when one takes a second or more.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "io/platform.h"
#include "main/run_analysis.h"

int main() {
  namespace fs = std::filesystem;
  int status = 0;
  for (const char* name : {"bad-sysk-memory", "bad-count-max"}) {
    std::string dir = (fs::temp_directory_path() / "corvane-perf-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) return 2;
    fs::copy_file(fs::path(CORVANE_CASES) / name / "corvane_inp.txt",
                  fs::path(dir) / "corvane_inp.txt");
    corvane::MemoryPlatform io(dir);
    io.endless_keyboard = true;
    const auto t0 = std::chrono::steady_clock::now();
    const int run = corvane::run_program(io);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-16s status %d in %.3f s: %s", name, run, seconds, io.errors.c_str());
    if (run != 2 || seconds >= 1.0) {
      std::printf("%s: not refused at once\n", name);
      status = 1;
    }
    fs::remove_all(dir);
  }
  return status;
}

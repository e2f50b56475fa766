// A results file is given its name only when every byte of it is on disk: a write refused
// part-way (a file-size limit) is the fatal write error and leaves neither the file nor its
// temporary name behind.
#include "results/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "io/stop.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

TEST(ResultsOutputFile, NamedWhenCompleteAndNothingLeftWhenAWriteFails) {
  struct Row {
    rlim_t limit;       // bytes a file may hold, 0: no limit
    const char* fatal;  // the fatal error's text, "" when the file is completed
  };
  const std::string text(3u << 20, 'x');  // three flushes' worth
  for (const Row& row : {Row{0, ""}, Row{(1u << 20) + 512, "error during write to the results file "}}) {
    SCOPED_TRACE(row.limit);
    TempDir dir;
    MemoryPlatform io(dir.path());
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    if (row.limit != 0) {
      struct rlimit small = old;
      small.rlim_cur = row.limit;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    std::string what;
    try {
      OutputFile f(io, "corvane_res.json");
      f.open();
      for (std::size_t at = 0; at < text.size(); at += 4096) {
        f.text().append(text, at, 4096);
        f.written();
      }
      f.complete();
    } catch (const Fatal& e) {
      what = e.text;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    int left = 0;  // files in the folder
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      (void)e;
      ++left;
    }
    if (*row.fatal == '\0') {
      EXPECT_EQ(what, "");
      EXPECT_EQ(dir.read("corvane_res.json"), text);
      EXPECT_EQ(left, 1) << "the temporary name is left beside the file";
    } else {
      EXPECT_EQ(what.rfind(row.fatal + dir.file("corvane_res.json") + ": ", 0), 0u) << what;
      EXPECT_EQ(left, 0) << "a part-written file is left in the folder";
    }
  }
}

}  // namespace
}  // namespace corvane::testing

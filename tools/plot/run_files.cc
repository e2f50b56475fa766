// The files of a folder against the run_files record of its results file.
#include "plot/run_files.h"

#include <charconv>
#include <map>
#include <optional>

#include "io/file_digest.h"
#include "plot/json_reader.h"
#include "plot/results_file.h"

namespace corvane::plot {

namespace {

// The record of run_files: by file name, what the file held, or nothing when the run wrote
// none. `recorded` is false when the results file has no record (an older one).
struct RunFiles {
  bool recorded = false;
  std::map<std::string, std::optional<FileDigest>> files;
};

RunFiles read_run_files(const std::string& json) {
  RunFiles rf;
  JsonReader r(json, kResultsFile);
  r.object([&](std::string_view key) {
    if (key != "run_files") {
      r.skip();
      return;
    }
    rf.recorded = true;
    r.object([&](std::string_view name) {
      std::optional<FileDigest>& d = rf.files[std::string(name)];
      if (r.null()) return;
      FileDigest got;
      r.object([&](std::string_view field) {
        if (field == "bytes") {
          got.bytes = static_cast<std::uint64_t>(r.number());
        } else if (field == "fnv1a64") {
          const std::string hex = r.string();
          const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), got.fnv1a, 16);
          if (ec != std::errc() || end != hex.data() + hex.size()) r.fail("a digest expected");
        } else {
          r.skip();
        }
      });
      d = got;
    });
  });
  return rf;
}

}  // namespace

std::string another_runs_file(Platform& io, const std::string& json,
                              std::initializer_list<const char*> names) {
  const RunFiles rf = read_run_files(json);
  if (!rf.recorded) return {};
  for (const char* name : names) {
    const std::optional<FileDigest> here = digest_file(io.path(name));
    if (!here) continue;
    const auto it = rf.files.find(name);
    if (it == rf.files.end() || !it->second) {
      return std::string(name) + " is another run's (the run of " + kResultsFile +
             " wrote none)";
    }
    if (!(*it->second == *here)) {
      return std::string(name) + " is another run's (it is not the file the run of " +
             kResultsFile + " wrote)";
    }
  }
  return {};
}

}  // namespace corvane::plot

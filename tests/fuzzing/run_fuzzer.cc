// Fuzz target: the whole run, in-process, on arbitrary bytes as the input file, with an
// endless supply of empty keyboard lines and a folder emptied before every input. A run must
// end normally (status 0, after the closing banner), with a stop (status 1, no closing banner),
// with status 1 after the banner when a value is not finite, or with a fatal error (status 2);
// anything else (a crash, a sanitizer report, a hang) is a fault.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "io/platform.h"
#include "main/run_analysis.h"
#include "model/table.h"

namespace {

const std::string& folder() {
  static const std::string dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "corvane-fuzz-XXXXXX").string();
    if (mkdtemp(t.data()) == nullptr) std::abort();
    return t;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Keep every model small enough that the fuzzer explores logic, not memory.
  corvane::set_table_memory_limit(64 << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder(), ec)) fs::remove_all(e.path(), ec);
  {
    std::FILE* f = std::fopen((folder() + "/corvane_inp.txt").c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
  }
  corvane::MemoryPlatform io(folder());
  io.endless_keyboard = true;
  int status = corvane::run_program(io);
  if (status < 0 || status > 2) std::abort();  // end, stop or fatal error
  // Status 0 is a complete run, whose console ends with the closing banner and the last
  // pause; a stop never does. The banner's text alone is not enough: the memo echo may hold it.
  static const std::string ending =
      "      quit: <corvane> Ver 18August2008 executed\r\n"
      " **************************************************\r\n"
      "   corvane is waiting for your enter key strike....";
  const std::size_t at = io.console.rfind(ending);
  const std::string rest = at == std::string::npos ? "" : io.console.substr(at + ending.size());
  const bool closed = at != std::string::npos && (rest.empty() || rest == "\r\n");
  // A complete run whose input or results hold a value that is not finite says so on
  // standard error and ends with status 1 after the banner.
  // Only the warnings themselves count: a note on standard error may quote an input line that
  // holds the same words.
  bool not_finite = false;
  for (std::size_t from = 0; from < io.errors.size();) {
    std::size_t to = io.errors.find('\n', from);
    if (to == std::string::npos) to = io.errors.size();
    std::string_view line(io.errors.data() + from, to - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view warning = "corvane: warning: ";
    const std::string_view valid = "; the results are not valid";
    if (line.substr(0, warning.size()) == warning &&
        ((line.substr(warning.size(), 11) == "the number " &&
          line.find(" is not finite (it reads as ") != std::string_view::npos) ||
         (line.size() >= valid.size() && line.substr(line.size() - valid.size()) == valid))) {
      not_finite = true;
    }
    from = to + 1;
  }
  if (status == 0 && (!closed || not_finite)) std::abort();
  if (status == 1 && closed && !not_finite) std::abort();
  return 0;
}

// Fuzz target: corvane-plot's readers on arbitrary bytes (a results file when they open with
// "{", else a CG file), and what it draws from every file it takes. A reader must take the file
// or refuse it with a PlotError naming a line of it; a results file it takes must draw every
// diagram and the page, a CG file the wire-frame picture, without a crash, a sanitizer report
// or a number that is not finite in a picture (NaN or infinity would print as "nan" or "inf",
// in the page's map of its picture as null); anything else is a fault.
//
// A results file may be followed by load-state tables, each after a line "--- NAME" (NAME one
// of the tables corvane --all-states writes): they are put into a folder of their own, and
// every further state, envelope and the page's states are read from them and drawn the same
// way; a table refused names itself and its line when it gives one.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "io/platform.h"
#include "plot/state_tables.h"

#include "plot/diagrams.h"
#include "plot/html_page.h"
#include "plot/plot_error.h"
#include "plot/svg.h"
#include "plot/results_file.h"

namespace {

/// True when `doc` holds a number that is not finite as printf or to_chars writes it.
bool holds_non_finite(std::string_view doc) {
  for (std::string_view word : {"nan", "inf", "NaN", "Infinity"}) {
    for (std::size_t at = doc.find(word); at != std::string_view::npos;
         at = doc.find(word, at + 1)) {
      // Only where a number stands: after a digit, a sign, a blank, a comma or a quote, and
      // not inside a longer word ("information", "infinite").
      const char before = at == 0 ? ' ' : doc[at - 1];
      const std::size_t end = at + word.size();
      const char after = end < doc.size() ? doc[end] : ' ';
      const bool lead = before == '-' || before == '+' || before == ' ' || before == ',' ||
                        before == '"' || before == '(' || before == '=' || before == ':';
      const bool word_end = !(after >= 'a' && after <= 'z') && !(after >= 'A' && after <= 'Z');
      if (lead && word_end) return true;
    }
  }
  return false;
}

/// The words of the file's own texts (memo, stop texts, family) that would read as a number
/// that is not finite, turned into others: a memo may say "Infinity", and only numbers are
/// looked at.
void plain_words(corvane::plot::Results& res) {
  const auto plain = [](std::string& t) {
    for (std::string_view word : {"nan", "inf", "NaN", "Infinity"}) {
      for (std::size_t at = t.find(word); at != std::string::npos; at = t.find(word, at + 1)) {
        t[at] = 'x';
      }
    }
  };
  for (std::string& l : res.memo) plain(l);
  plain(res.stop_message);
  plain(res.stop_reason);
  plain(res.family);
}

/// Bytes that do not open with "{" are a CG file: read as the deformed wire frame alone (its
/// nodes told from the numbering) and with itself as the initial one, and drawn each way.
void wire_frames(std::string_view text) {
  using namespace corvane::plot;
  Wireframe w;
  try {
    w = parse_cg(text, "corvane_def.dat");
  } catch (const PlotError& e) {
    if (e.line < 1 || e.message.rfind("corvane_def.dat, line ", 0) != 0) std::abort();
    return;
  }
  Picture alone;
  alone.deformed = &w;
  alone.nodes = count_nodes(w);
  if (alone.nodes < 0 || static_cast<std::size_t>(alone.nodes) > w.vertices.size()) std::abort();
  if (holds_non_finite(svg_document(alone))) std::abort();
  Picture both = alone;
  both.initial = &w;
  both.nodes = static_cast<int>(w.vertices.size());
  if (holds_non_finite(svg_document(both))) std::abort();
}

constexpr const char* kTables[] = {
    "corvane_res_state_nodes.csv", "corvane_res_state_members.csv",
    "corvane_res_state_stations.csv", "corvane_res_envelope_nodes.csv",
    "corvane_res_envelope_members.csv", "corvane_res_envelope_stations.csv"};

/// Splits the tables after "\n--- NAME\n" lines off `text` into the folder of the fuzzer
/// (made once), each table written whole and the others removed; false when there are none.
bool put_tables(std::string_view& text, std::string& folder) {
  static std::string made;
  const std::size_t first = text.find("\n--- ");
  if (first == std::string_view::npos) return false;
  if (made.empty()) {
    char name[] = "/tmp/corvane-plot-fuzz.XXXXXX";
    if (::mkdtemp(name) == nullptr) std::abort();
    made = name;
    std::atexit([] {
      for (const char* t : kTables) ::unlink((made + "/" + t).c_str());
      ::rmdir(made.c_str());
    });
  }
  folder = made;
  for (const char* t : kTables) ::unlink((folder + "/" + t).c_str());
  std::string_view rest = text.substr(first + 1);
  text = text.substr(0, first + 1);
  while (rest.rfind("--- ", 0) == 0) {
    const std::size_t eol = rest.find('\n');
    const std::string_view name = rest.substr(4, eol == std::string_view::npos ? eol : eol - 4);
    rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
    std::size_t next = rest.find("\n--- ");
    next = next == std::string_view::npos ? rest.size() : next + 1;
    for (const char* t : kTables) {
      if (name != t) continue;
      FILE* f = std::fopen((folder + "/" + t).c_str(), "wb");
      if (f == nullptr) std::abort();
      std::fwrite(rest.data(), 1, next, f);
      std::fclose(f);
    }
    rest = rest.substr(next);
  }
  return true;
}

/// A refusal of a state table: a line it names is in its message with the table's name.
void table_refused(const corvane::plot::PlotError& e) {
  if (e.message.empty()) std::abort();
  if (e.line >= 1 && (e.message.rfind("corvane_res_", 0) != 0 ||
                      e.message.find(", line " + std::to_string(e.line) + ":") ==
                          std::string::npos)) {
    std::abort();
  }
}

/// Every further state and envelope the tables may hold, and the page's states, drawn.
void states(const std::string& folder, const corvane::plot::Results& res) {
  using namespace corvane::plot;
  corvane::MemoryPlatform io(folder);
  for (const StateChoice& st : {StateChoice{"case", 2}, StateChoice{"case", 3},
                                StateChoice{"combination", 1}, StateChoice{"combination", 2}}) {
    Results state = res;
    try {
      take_state(io, st, state);
    } catch (const PlotError& e) {
      table_refused(e);
      continue;
    }
    for (Diagram d : kDiagrams) {
      if (holds_non_finite(diagram_document(state, d))) std::abort();
    }
  }
  for (int n = 1; n <= 4; ++n) {
    try {
      if (!is_envelope(io, n)) continue;
      for (Diagram d : kDiagrams) {
        Results upper, lower;
        take_envelope(io, n, d, res, upper, lower);
        if (holds_non_finite(envelope_document(upper, lower, d))) std::abort();
      }
    } catch (const PlotError& e) {
      table_refused(e);
    }
  }
  std::string data;
  try {
    data = page_states(io, res);
  } catch (const PlotError& e) {
    table_refused(e);
    return;
  }
  const std::string page = html_page(res, data);
  if (holds_non_finite(std::string_view(page).substr(0, page.rfind("<script>\n")))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane::plot;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos ||
      text[text.find_first_not_of(" \t\r\n")] != '{') {
    wire_frames(text);
    return 0;
  }
  std::string folder;
  const bool tables = put_tables(text, folder);
  Results res;
  try {
    res = parse_results(text, "corvane_res.json");
  } catch (const PlotError& e) {
    if (e.line < 1 || e.message.rfind("corvane_res.json, line ", 0) != 0) std::abort();
    return 0;
  }
  // A file whose numbers are not finite is refused by the caller before anything is drawn.
  if (res.not_finite_line != 0) return 0;
  plain_words(res);
  bool stations = false;
  for (const ElementResult& e : res.element_list) stations = stations || !e.stations.empty();
  if (stations) {
    for (Diagram d : kDiagrams) {
      if (holds_non_finite(diagram_document(res, d))) std::abort();
    }
  }
  // The page: its picture and tables before the script of the page's own code (which has
  // -Infinity of its own), and the map of its picture, which has no null.
  const std::string page = html_page(res);
  if (holds_non_finite(std::string_view(page).substr(0, page.rfind("<script>\n")))) std::abort();
  const std::size_t map = page.find("\"page\":{");
  if (map == std::string::npos) std::abort();
  const std::string_view map_text = std::string_view(page).substr(map, page.find('}', map) - map);
  if (map_text.find("null") != std::string_view::npos) std::abort();
  if (tables) states(folder, res);
  return 0;
}

// Fuzz target: corvane-plot's readers on arbitrary bytes (a results file when they open with
// "{", else a CG file), and what it draws from every file it takes. A reader must take the file
// or refuse it with a PlotError naming a line of it; a results file it takes must draw every
// diagram and the page, a CG file the wire-frame picture, without a crash, a sanitizer report
// or a number that is not finite in a picture (NaN or infinity would print as "nan" or "inf",
// in the page's map of its picture as null); anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane::plot;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos ||
      text[text.find_first_not_of(" \t\r\n")] != '{') {
    wire_frames(text);
    return 0;
  }
  Results res;
  try {
    res = parse_results(text, "corvane_res.json");
  } catch (const PlotError& e) {
    if (e.line < 1 || e.message.rfind("corvane_res.json, line ", 0) != 0) std::abort();
    return 0;
  }
  // A file whose numbers are not finite is refused by the caller before anything is drawn.
  if (res.not_finite_line != 0) return 0;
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
  return 0;
}

// Finding the deformation scale in the report or the input file.
#include "plot/scale.h"

#include "input/fields.h"
#include "input/line_reader.h"
#include "plot/text.h"

namespace corvane::plot {

namespace {

/// The real written in a report or input field: a "D" or "d" exponent letter reads as "E".
std::optional<double> field_real(std::string_view word) {
  std::string w(word);
  for (char& c : w) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  return whole_real(w);
}

}  // namespace

std::optional<double> scale_from_report(std::string_view report) {
  static constexpr std::string_view kLabel = "Scale for Deformation   SCGDEF  = ";
  std::optional<double> scale;
  std::string_view rest = report, f[1];
  while (!rest.empty()) {
    const std::string_view line = take_line(rest);
    const std::size_t p = line.find(kLabel);
    if (p == std::string_view::npos) continue;
    if (split_words(line.substr(p + kLabel.size()), f, 1) == 1) scale = field_real(f[0]);
  }
  return scale;
}

std::optional<double> scale_from_input(InputFile& in) {
  // The lines come as the program reads them: 80 columns, comment lines skipped, comments cut.
  std::string l;
  if (!next_line(in, l) || !contains(l, "(MEMO)")) return std::nullopt;
  do {
    if (!next_line(in, l)) return std::nullopt;
  } while (!contains(l, "END      "));
  if (!next_line(in, l) || !contains(l, "(SYSTEM)")) return std::nullopt;
  double scale = 10.0;  // corvane's default
  while (next_line(in, l)) {
    if (contains(l, "END")) return scale;
    const std::size_t eq = l.find('=');
    if (eq == std::string::npos || contains(l, "ELE_LIB") || contains(l, "CODE")) continue;
    // The keyword is the first six characters of the name in front of "=".
    const std::string_view name = trim(std::string_view(l).substr(0, eq));
    if (name.substr(0, 6) != "SCGDEF") continue;
    std::string_view f[1];
    if (split_words(std::string_view(l).substr(eq + 1), f, 1) == 0) return std::nullopt;
    const std::optional<double> v = field_real(f[0]);
    if (!v) return std::nullopt;
    scale = *v;
  }
  return std::nullopt;  // the section never ended
}

}  // namespace corvane::plot

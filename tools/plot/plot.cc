// Reading the CG files and writing the SVG picture of corvane-plot.
#include "plot/plot.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "io/channel.h"
#include "io/files.h"
#include "io/stop.h"

namespace corvane::plot {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Because carriage returns count as blank, this also removes the CR that next_line leaves on a
// last line without LF.
std::string_view trim_right(std::string_view s) {
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The result is a view into the caller's text, so it lives no longer than that text.
std::string_view trim(std::string_view s) {
  s = trim_right(s);
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  return s;
}

/// The integer that fills `word` (a leading "+" allowed).
std::optional<int> whole_int(std::string_view word) {
  // std::from_chars does not accept a leading plus sign, so it is taken off first.
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  int v = 0;
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // The end pointer has to reach the end of the word: "12a" stops at "a" and is refused. A number
  // too large for int comes back as an error code and is refused as well, not clipped.
  if (ec != std::errc() || p != word.data() + word.size() || word.empty()) return std::nullopt;
  return v;
}

/// The finite real number that fills `word` (a leading "+" allowed).
std::optional<double> whole_real(std::string_view word) {
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  double v = 0.0;
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // from_chars also reads words such as "inf" and "nan", so the finiteness test is what keeps them
  // out of the coordinates and scales.
  if (ec != std::errc() || p != word.data() + word.size() || word.empty() || !std::isfinite(v)) {
    return std::nullopt;
  }
  return v;
}

// Callers dereference their optionals right after a check that ends here, which is sound because
// this function does not return. The line number goes into the message and also into the error
// itself.
[[noreturn]] void malformed(std::string_view name, int line, const std::string& what) {
  throw PlotError{std::string(name) + ", line " + std::to_string(line) + ": " + what, line};
}

}  // namespace

namespace {

/// Puts up to `max` blank-separated words of `line` into `out`; returns how many words the line
/// has, counting at most max + 1.
int split_words(std::string_view line, std::string_view* out, int max) {
  // Callers compare the result with the exact count they want, so one word too many fails just as
  // one too few does. Entries of `out` beyond the returned count keep whatever they held before.
  int n = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    std::size_t j = i;
    while (j < line.size() && !is_blank(line[j])) ++j;
    if (j > i) {
      // Stops at the first surplus word without storing it, so `out` needs room for `max` entries
      // and no more.
      if (n == max) return n + 1;
      out[n++] = line.substr(i, j - i);
    }
    i = j;
  }
  return n;
}

/// Takes the next line off `rest`: up to LF, without a CR right before the LF.
std::string_view next_line(std::string_view& rest) {
  // When there is no LF, `end` is npos and substr takes everything that is left, so a last line
  // without a line end is still delivered.
  const std::size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  if (end == std::string_view::npos) {
    rest = {};
    return line;
  }
  // `rest` shrinks past the LF, so a text ending in LF leaves it empty and yields no extra blank
  // line.
  rest.remove_prefix(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

// Reads vertex records up to "Faces:" and face records from there to the end. The first record
// that does not fit stops the reading with a PlotError, so a returned Wireframe is complete.
// `name` serves the messages alone. The result holds numbers and no views, so the caller may reuse
// the buffer behind `text`.
Wireframe parse_cg(std::string_view text, std::string_view name) {
  Wireframe w;
  std::string_view rest = text, f[4];
  int at = 0;  // the line number
  bool faces = false;
  while (!rest.empty()) {
    const std::string_view line = next_line(rest);
    ++at;
    if (trim(line) == "Faces:") {
      faces = true;
      break;
    }
    if (split_words(line, f, 4) != 4) {
      malformed(name, at, "a vertex record (number, X, Y, Z) or \"Faces:\" expected");
    }
    // Vertices have to be numbered 1, 2, 3 without gaps, which is what lets later code find vertex
    // v at index v - 1. After two records, anything but 3 is refused.
    const int expected = static_cast<int>(w.vertices.size()) + 1;
    const std::optional<int> n = whole_int(f[0]);
    if (!n || *n != expected) {
      malformed(name, at, "vertex number " + std::to_string(expected) + " expected, found \"" +
                              std::string(f[0]) + "\"");
    }
    // Z has to be a proper number too, but it is not stored, because the picture is plane.
    const std::optional<double> x = whole_real(f[1]), y = whole_real(f[2]), z = whole_real(f[3]);
    if (!x || !y || !z) malformed(name, at, "a coordinate is not a finite number");
    w.vertices.push_back({*n, *x, *y});
  }
  if (!faces) malformed(name, at + 1, "end of file before the record \"Faces:\"");
  const int count = static_cast<int>(w.vertices.size());
  while (!rest.empty()) {
    std::string_view line = trim_right(next_line(rest));
    ++at;
    // Blank lines are refused here too, including extra ones at the end of the file. The closing
    // period may touch the second number or stand apart, since it is cut off before the words are
    // split.
    if (line.empty() || line.back() != '.') {
      malformed(name, at, "a face record (two vertex numbers and \".\") expected");
    }
    line.remove_suffix(1);
    if (split_words(line, f, 2) != 2) {
      malformed(name, at, "a face record (two vertex numbers and \".\") expected");
    }
    const std::optional<int> a = whole_int(f[0]), b = whole_int(f[1]);
    if (!a || !b) malformed(name, at, "a vertex number of the face is not an integer");
    for (int v : {*a, *b}) {
      // This range check is what allows put_frame to index the vertices without checks of its own.
      if (v < 1 || v > count) {
        malformed(name, at, "the face names vertex " + std::to_string(v) + ", the file has " +
                                std::to_string(count));
      }
    }
    w.faces.push_back({*a, *b});
  }
  return w;
}

// Finds how many leading vertices are nodes and how many are curve points, from the numbering
// pattern alone. With 3 nodes, 2 members and 4 segments each there are 9 vertices and 8 faces; the
// first face is 1 to 4, so nodes = 3, curve = 6, members = 8 - 6 = 2 and segments = 4. If any step
// does not fit the pattern, every vertex counts as a node.
int count_nodes(const Wireframe& deformed) {
  const long long v = static_cast<long long>(deformed.vertices.size());
  const long long f = static_cast<long long>(deformed.faces.size());
  if (f == 0) return static_cast<int>(v);
  // With curve points, the first face runs from node A of member 1 to the first curve point,
  // which is numbered right after the last node.
  const long long nodes = deformed.faces[0].b - 1;
  if (nodes < 1 || nodes >= v) return static_cast<int>(v);
  const long long curve = v - nodes;  // = members × (segments − 1)
  // Each member has one face more than it has curve points, so the difference of the totals is the
  // number of members.
  const long long members = f - curve;
  if (members < 1 || f % members != 0) return static_cast<int>(v);
  const long long segments = f / members;
  // Matching totals could still be a coincidence, so the loop below compares every face with the
  // expected numbering. It can index freely because the faces number exactly members * segments
  // here.
  if (segments < 2 || curve != members * (segments - 1)) return static_cast<int>(v);
  for (long long e = 0; e < members; ++e) {
    const long long first = nodes + e * (segments - 1) + 1;  // first curve point of member e
    for (long long k = 0; k < segments; ++k) {
      const Face& fc = deformed.faces[static_cast<std::size_t>(e * segments + k)];
      // Inside a member the faces run through consecutive curve points, and its two outer ends
      // have to be nodes. In the example above, member e = 1 has first = 7 and the faces 2 to 7, 7
      // to 8, 8 to 9 and 9 to 3.
      const bool a_ok = k == 0 ? fc.a <= nodes : fc.a == first + k - 1;
      const bool b_ok = k == segments - 1 ? fc.b <= nodes : fc.b == first + k;
      if (!a_ok || !b_ok) return static_cast<int>(v);
    }
  }
  return static_cast<int>(nodes);
}

namespace {

/// The real written in a report or input field: a "D" or "d" exponent letter reads as "E".
std::optional<double> field_real(std::string_view word) {
  // The word is copied because it is a view into text that must stay unchanged. "1.5D+02" becomes
  // "1.5E+02" and reads as 150.
  std::string w(word);
  for (char& c : w) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  return whole_real(w);
}

}  // namespace

// Scans the whole report, so when the label occurs more than once the last line with exactly one
// word after it decides. If that word is not a number, the result is empty even if an earlier line
// had one.
std::optional<double> scale_from_report(std::string_view report) {
  // The label is matched character by character, blanks included, so it has to stay in step with
  // the report's wording.
  static constexpr std::string_view kLabel = "Scale for Deformation   SCGDEF  = ";
  std::optional<double> scale;
  std::string_view rest = report, f[1];
  while (!rest.empty()) {
    const std::string_view line = next_line(rest);
    const std::size_t p = line.find(kLabel);
    if (p == std::string_view::npos) continue;
    if (split_words(line.substr(p + kLabel.size()), f, 1) == 1) scale = field_real(f[0]);
  }
  return scale;
}

// Walks the (MEMO) section to its end, then expects (SYSTEM) at once and looks there for SCGDEF.
// An empty result means that the input did not have this form or that the value could not be read;
// a complete section without the keyword gives the default instead.
std::optional<double> scale_from_input(std::string_view input) {
  // The input language: only columns 1 to 80 count, a line with "!" in column 1 is skipped,
  // and everything from any other "!" on is a comment.
  std::vector<std::string> lines;
  std::string_view rest = input;
  while (!rest.empty()) {
    const std::string_view raw = next_line(rest);
    // The cut to 80 columns comes before the search for "!", so text beyond column 80 has no
    // effect at all.
    std::string l(raw.substr(0, std::min<std::size_t>(raw.size(), 80)));
    if (!l.empty() && l[0] == '!') continue;
    const std::size_t bang = l.find('!');
    if (bang != std::string::npos) l.erase(bang);
    // Padding with blanks lets a line holding nothing but END match the search for END followed by
    // blanks that closes the memo.
    l.resize(80, ' ');
    lines.push_back(std::move(l));
  }
  std::size_t i = 0;
  if (lines.empty() || lines[0].find("(MEMO)") == std::string::npos) return std::nullopt;
  for (i = 1; i < lines.size() && lines[i].find("END      ") == std::string::npos; ++i) {
  }
  // The increment steps over the END line of the memo. If the memo never ended, i is already at
  // the size of the list and the bounds test returns before lines[i] is read.
  if (++i >= lines.size() || lines[i].find("(SYSTEM)") == std::string::npos) return std::nullopt;
  double scale = 10.0;  // corvane's default
  for (++i; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    // The value is handed out only when the section's END is reached; until then a later SCGDEF
    // line replaces an earlier one.
    if (l.find("END") != std::string::npos) return scale;
    const std::size_t eq = l.find('=');
    if (eq == std::string::npos || l.find("ELE_LIB") != std::string::npos ||
        l.find("CODE") != std::string::npos) {
      continue;
    }
    // The keyword is the first six characters of the name in front of "=".
    std::string name(trim(std::string_view(l).substr(0, eq)));
    if (name.substr(0, 6) != "SCGDEF") continue;
    std::string_view f[1];
    // Just the first word after "=" is used and further words are ignored, so the test is for zero
    // words, unlike in scale_from_report.
    if (split_words(std::string_view(l).substr(eq + 1), f, 1) == 0) return std::nullopt;
    const std::optional<double> v = field_real(f[0]);
    if (!v) return std::nullopt;
    scale = *v;
  }
  return std::nullopt;  // the section never ended
}

namespace {

/// Appends `v` with two decimals.
void put_number(std::string& out, double v) {
  // std::to_chars writes a decimal point whatever the locale, which SVG attributes need. A number
  // too long for the buffer is written as 0, so the attribute still holds a number.
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  if (ec != std::errc()) {
    out += '0';
    return;
  }
  out.append(buf, p);
}

/// Appends `v` in a short general form, for the caption.
void put_value(std::string& out, double v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  if (ec == std::errc()) out.append(buf, p);
}

std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

/// The map from model coordinates to the page: equal scales, Y pointing up.
struct Page {
  double xmin = 0.0, ymax = 0.0, scale = 1.0, left = kMargin, top = kMargin;
  double width = 0.0, height = 0.0;  // of the whole page
  double x(double mx) const { return left + (mx - xmin) * scale; }
  double y(double my) const { return top + (ymax - my) * scale; }
};

struct Box {
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
  // The flag keeps the initial zeros from counting as a point; without it a model far from the
  // origin would get a box stretched to (0, 0).
  bool empty = true;
  void add(double x, double y) {
    if (empty) {
      xmin = xmax = x;
      ymin = ymax = y;
      empty = false;
      return;
    }
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
  void add(const Wireframe* w) {
    // A shape that is not there adds nothing, so callers can pass both pointers without testing
    // them.
    if (w == nullptr) return;
    for (const Vertex& v : w->vertices) add(v.x, v.y);
  }
};

constexpr double kCaptionLine = 18.0;
constexpr int kCaptionLines = 4;
constexpr double kMinWidth = 640.0;  // so that the caption fits
constexpr std::size_t kFacesPerPath = 500;
constexpr const char* kLight = "#a8a8a8";
constexpr const char* kStrong = "#c0392b";

// Picks the largest scale at which the box fits both limits. An extent of zero is left out of the
// choice, so a single level beam is scaled by its width alone and nothing is divided by zero; a
// lone point keeps the scale 1.
Page page_for(const Box& all) {
  Page pg;
  const double dx = all.empty ? 0.0 : all.xmax - all.xmin;
  const double dy = all.empty ? 0.0 : all.ymax - all.ymin;
  if (dx > 0.0 && dy > 0.0) {
    pg.scale = std::min(kMaxWidth / dx, kMaxHeight / dy);
  } else if (dx > 0.0) {
    pg.scale = kMaxWidth / dx;
  } else if (dy > 0.0) {
    pg.scale = kMaxHeight / dy;
  }
  const double w = dx * pg.scale, h = dy * pg.scale;
  pg.width = std::max(w + 2.0 * kMargin, kMinWidth);
  pg.height = h + 2.0 * kMargin + kCaptionLines * kCaptionLine;
  // Centres the drawing when the minimum width applies: one 200 wide on a page held at 640 starts
  // at 220. Without that minimum this gives kMargin again.
  pg.left = (pg.width - w) / 2.0;
  pg.xmin = all.empty ? 0.0 : all.xmin;
  pg.ymax = all.empty ? 0.0 : all.ymax;
  return pg;
}

/// The faces as paths: a face that starts where the one before ended continues the line.
void put_frame(std::string& out, const Page& pg, const Wireframe& w, const char* id,
               const char* colour, double width) {
  out += "<g id=\"";
  out += id;
  out += "\" data-vertices=\"" + std::to_string(w.vertices.size()) + "\" data-faces=\"" +
         std::to_string(w.faces.size()) + "\" fill=\"none\" stroke=\"";
  out += colour;
  out += "\" stroke-width=\"";
  put_number(out, width);
  out += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  // Zero stands for "no pen position yet". Vertex numbers start at 1, so the first face of a path
  // cannot match it and begins with a move.
  int last = 0;
  for (std::size_t i = 0; i < w.faces.size(); ++i) {
    const Face& f = w.faces[i];
    // A new path starts every kFacesPerPath faces. Resetting `last` matters, because the new path
    // has no current point to continue from, even when the next face joins the previous one.
    if (i % kFacesPerPath == 0) {
      if (i > 0) out += "\"/>\n";
      out += "<path d=\"";
      last = 0;
    }
    const Vertex& a = w.vertices[static_cast<std::size_t>(f.a - 1)];
    const Vertex& b = w.vertices[static_cast<std::size_t>(f.b - 1)];
    // Faces 1 to 4, 4 to 5 and 2 to 7 give one move and two lines, then a second move and one
    // line.
    if (f.a != last) {
      if (last != 0) out += ' ';
      out += 'M';
      put_number(out, pg.x(a.x));
      out += ' ';
      put_number(out, pg.y(a.y));
    }
    out += " L";
    put_number(out, pg.x(b.x));
    out += ' ';
    put_number(out, pg.y(b.y));
    last = f.b;
  }
  if (!w.faces.empty()) out += "\"/>\n";
  out += "</g>\n";
}

// `body` goes in as markup so that captions can carry tspan elements; plain text from elsewhere
// has to pass through escaped first.
void put_text(std::string& out, double x, double y, const std::string& body) {
  out += "<text x=\"";
  put_number(out, x);
  out += "\" y=\"";
  put_number(out, y);
  out += "\">" + body + "</text>\n";
}

}  // namespace

// Builds the whole document as a string, from back to front: background, model box, undeformed
// frame, deformed frame, dots, numbers, caption. At least one of the two frames has to be present,
// because the labels take their positions from one of them. The last character is an LF, which the
// writing loop in run_plot depends on.
std::string svg_document(const Picture& pic) {
  Box all, model;
  // The page is sized for both shapes so that large displacements stay on it, while the dashed box
  // measures the undeformed model when there is one.
  all.add(pic.initial);
  all.add(pic.deformed);
  model.add(pic.initial != nullptr ? pic.initial : pic.deformed);
  const Page pg = page_for(all);

  std::string out;
  out.reserve(64 * 1024);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  put_number(out, pg.width);
  out += "\" height=\"";
  put_number(out, pg.height);
  out += "\" viewBox=\"0 0 ";
  put_number(out, pg.width);
  out += ' ';
  put_number(out, pg.height);
  out += "\" data-scale=\"";
  put_value(out, pg.scale);
  out += "\">\n<title>corvane: plane frame model</title>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";

  if (!model.empty) {
    out += "<rect id=\"box\" x=\"";
    put_number(out, pg.x(model.xmin));
    out += "\" y=\"";
    // The rectangle hangs from its upper edge, which is the model's largest y because the page
    // turns the axis over.
    put_number(out, pg.y(model.ymax));
    out += "\" width=\"";
    put_number(out, (model.xmax - model.xmin) * pg.scale);
    out += "\" height=\"";
    put_number(out, (model.ymax - model.ymin) * pg.scale);
    out += "\" fill=\"none\" stroke=\"#6a8caf\" stroke-width=\"0.75\" stroke-dasharray=\"6 4\"/>\n";
  }
  if (pic.initial != nullptr) put_frame(out, pg, *pic.initial, "initial", kLight, 1.5);
  if (pic.deformed != nullptr) put_frame(out, pg, *pic.deformed, "deformed", kStrong, 2.0);

  // Node numbers, at the undeformed nodes when the initial file is there.
  const Wireframe* labelled = pic.initial != nullptr ? pic.initial : pic.deformed;
  // A dot marks each node; the numbers carry a white halo so that lines do not hide them.
  const int nodes = std::min<int>(pic.nodes, static_cast<int>(labelled->vertices.size()));
  // `nodes` is capped at the number of vertices, so the loops below stay inside the list. Dots and
  // numbers are separate groups, and the numbers come second to lie above every dot.
  out += "<g id=\"node-dots\" fill=\"#1a1a1a\">\n";
  for (int n = 0; n < nodes; ++n) {
    const Vertex& v = labelled->vertices[static_cast<std::size_t>(n)];
    out += "<circle cx=\"";
    put_number(out, pg.x(v.x));
    out += "\" cy=\"";
    put_number(out, pg.y(v.y));
    out += "\" r=\"2.5\"/>\n";
  }
  out += "</g>\n<g id=\"nodes\" font-family=\"sans-serif\" font-size=\"12\" fill=\"#1a1a1a\" "
         "stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\">\n";
  for (int n = 0; n < nodes; ++n) {
    const Vertex& v = labelled->vertices[static_cast<std::size_t>(n)];
    // Moves the number 4 right and 4 up from its node, so that it does not cover the dot.
    put_text(out, pg.x(v.x) + 4.0, pg.y(v.y) - 4.0, std::to_string(v.number));
  }
  out += "</g>\n";

  // The caption, one line each: the undeformed frame, the deformed frame, the deformation
  // scale, the model's box.
  out += "<g id=\"caption\" font-family=\"sans-serif\" font-size=\"13\" fill=\"#1a1a1a\">\n";
  // There are four lines when the deformed shape is present and three when it is not;
  // kCaptionLines is the largest number for which page_for leaves room.
  std::vector<std::string> caption;
  if (pic.initial != nullptr) {
    caption.push_back("<tspan fill=\"" + std::string(kLight) + "\">undeformed</tspan>: " +
                      std::string(kInitialCgFile.file) + ", " +
                      std::to_string(pic.initial->vertices.size()) + " nodes, " +
                      std::to_string(pic.initial->faces.size()) + " members");
  } else {
    caption.push_back("no undeformed shape: set ICGINI = 1 in (SYSTEM) to draw it");
  }
  if (pic.deformed != nullptr) {
    caption.push_back("<tspan fill=\"" + std::string(kStrong) + "\">deformed</tspan>: " +
                      std::string(kDeformedCgFile.file) + ", " +
                      std::to_string(pic.deformed->vertices.size()) + " vertices, " +
                      std::to_string(pic.deformed->faces.size()) + " segments");
    std::string line;
    // The source is named only when a value was found.
    if (pic.scale.value) {
      line = "displacements drawn ";
      put_value(line, *pic.scale.value);
      line += " times their size (SCGDEF, from " + escaped(pic.scale.source) + ")";
    } else {
      line = "deformation scale not known (the displacements are drawn magnified by SCGDEF)";
    }
    caption.push_back(line);
  } else {
    caption.push_back("no deformed shape: set ICGDEF = 1 in (SYSTEM) to draw it");
  }
  std::string line;
  if (!model.empty) {
    line = "model box: X ";
    put_value(line, model.xmin);
    line += " to ";
    put_value(line, model.xmax);
    line += ", Y ";
    put_value(line, model.ymin);
    line += " to ";
    put_value(line, model.ymax);
    line += " (dashed); one model unit = ";
    put_value(line, pg.scale);
    line += " px on both axes";
  } else {
    line = "the wire frames have no vertices";
  }
  caption.push_back(line);
  // The first baseline lies 3 * 18 = 54 above the place of the fourth line, so a shorter caption
  // leaves the last row blank rather than moving down.
  double y = pg.height - kMargin / 2.0 - (kCaptionLines - 1) * kCaptionLine;
  for (const std::string& c : caption) {
    put_text(out, kMargin / 2.0, y, c);
    y += kCaptionLine;
  }
  out += "</g>\n</svg>\n";
  return out;
}

namespace {

enum class Read { ok, missing };

/// Reads a whole file of the folder; a file that is not there is `missing`, any other
/// failure a PlotError.
Read read_whole(Platform& io, const char* name, std::string& text) {
  const std::string path = io.path(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Read::missing;
    throw PlotError{"cannot open " + path + ": " + std::strerror(errno)};
  }
  text.clear();
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A read interrupted by a signal has transferred nothing and is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The error code is saved first, because close may change errno before the message is built.
      const int e = errno;
      ::close(fd);
      throw PlotError{"cannot read " + path + ": " + std::strerror(e)};
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return Read::ok;
}

/// The message of an open outcome of the SVG file.
std::string open_failure(int outcome, const std::string& path) {
  switch (outcome) {
    case 10: return path + " exists already; corvane-plot never overwrites a file: remove it first";
    case 29: return "cannot create " + path + ": the folder does not exist";
    case 9: return "cannot create " + path + ": access denied";
    default: return "cannot create " + path + " (outcome " + std::to_string(outcome) + ")";
  }
}

}  // namespace

// Returns 0 after the picture has been written and 1 after a PlotError has been reported. Reading,
// checking and drawing come before the output file is opened, so a bad input file leaves no output
// behind.
int run_plot(Platform& io) {
  const std::string svg_path = io.path(kPlotFile);
  try {
    // One buffer serves the files in turn, which works because the parsed results keep no views
    // into it.
    std::string text;
    std::optional<Wireframe> initial, deformed;
    if (read_whole(io, kInitialCgFile.file, text) == Read::ok) {
      initial = parse_cg(text, kInitialCgFile.file);
    }
    if (read_whole(io, kDeformedCgFile.file, text) == Read::ok) {
      deformed = parse_cg(text, kDeformedCgFile.file);
    }
    if (!initial && !deformed) {
      const std::string where = io.folder.empty() ? "the current folder" : io.folder;
      throw PlotError{std::string("neither ") + kInitialCgFile.file + " nor " +
                      kDeformedCgFile.file + " is in " + where +
                      ": run corvane with ICGINI = 1 or ICGDEF = 1 in (SYSTEM) first"};
    }
    Picture pic;
    pic.initial = initial ? &*initial : nullptr;
    pic.deformed = deformed ? &*deformed : nullptr;
    if (initial) {
      pic.nodes = static_cast<int>(initial->vertices.size());
      // The deformed file lists the nodes first and then any curve points, so within one run it
      // cannot be the shorter one.
      if (deformed && deformed->vertices.size() < initial->vertices.size()) {
        throw PlotError{std::string(kDeformedCgFile.file) + " has fewer vertices than " +
                        kInitialCgFile.file + " has nodes: the two files are not of one run"};
      }
    } else {
      // Without the undeformed file nothing states the number of nodes, so it is worked out from
      // the face numbering.
      pic.nodes = count_nodes(*deformed);
    }
    if (deformed) {
      if (read_whole(io, kReportFile.file, text) == Read::ok) {
        pic.scale = {scale_from_report(text), kReportFile.file};
      }
      // The input is consulted when the report is absent or gives no usable scale. The source is
      // replaced together with the value, so the caption names the file the number came from.
      if (!pic.scale.value && read_whole(io, kInputFile.file, text) == Read::ok) {
        pic.scale = {scale_from_input(text), kInputFile.file};
      }
    }
    const std::string doc = svg_document(pic);

    FileChannel file(io, 0, kPlotFile, svg_path);
    const int outcome = file.open_new();
    if (outcome != 0) throw PlotError{open_failure(outcome, svg_path)};
    // Every line becomes a record ending with CR LF, like every file corvane writes. A file
    // that could not be written completely is removed: it is ours, and half a picture is none.
    int closed = 0;
    try {
      // Relies on the document ending with LF: each search then finds an end, and `start` finally
      // equals the size. A missing LF would give npos, and npos + 1 wraps round to 0.
      std::size_t start = 0;
      while (start < doc.size()) {
        const std::size_t end = doc.find('\n', start);
        file.line(std::string_view(doc).substr(start, end - start));
        start = end + 1;
      }
      closed = file.close();
    } catch (const Fatal&) {
      // The file is closed before it is removed, and the Fatal is turned into a PlotError so that
      // it reaches the handler below.
      file.close();
      ::unlink(svg_path.c_str());
      throw PlotError{"cannot write " + svg_path};
    }
    // Closing can report a failure of its own, so success is announced only after this test.
    if (closed != 0) {
      ::unlink(svg_path.c_str());
      throw PlotError{"cannot write " + svg_path + ": " + std::strerror(closed)};
    }
    std::string done = "corvane-plot: wrote " + svg_path;
    if (initial) done += " (" + std::to_string(initial->faces.size()) + " members undeformed";
    if (deformed) {
      // Opens the parenthesis if the undeformed part has not done so; at least one part is
      // present, so the closing one always has its partner.
      done += initial ? ", " : " (";
      done += std::to_string(deformed->faces.size()) + " segments deformed";
    }
    done += ")\n";
    io.console_write(done);
    io.console_flush();
    return 0;
  } catch (const PlotError& e) {
    io.error_line("corvane-plot: " + e.message);
  }
  return 1;
}

}  // namespace corvane::plot

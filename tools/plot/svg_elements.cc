// Writing the SVG elements of the diagram pictures.
#include "plot/svg_elements.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace corvane::plot {

void num(std::string& out, double v) {
  char buf[64];
  // to_chars would write "inf" or "nan" here, which SVG does not accept as a number.
  if (!std::isfinite(v)) v = 0.0;
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  if (ec != std::errc()) {
    out += '0';
    return;
  }
  std::string_view s(buf, static_cast<std::size_t>(p - buf));
  // Small negatives round to this form: -0.004 gives "-0.00" and is written as "0.00".
  if (s == "-0.00") s = "0.00";
  out += s;
}

void pt(std::string& out, P p) {
  num(out, p.x);
  out += ' ';
  num(out, p.y);
}

std::string general(double v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  if (ec != std::errc()) return "0";
  return std::string(buf, p);
}

// Without a format or precision, to_chars writes the shortest digits that read back as the same
// double, so 0.1 stays "0.1".
std::string exact(double v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  return std::string(buf, p);
}

// The body is written unescaped, so markup characters must be replaced beforehand. A null fill
// leaves the attribute out, and the text inherits its colour.
void text(std::string& out, P at, const std::string& body, const char* anchor, const char* fill) {
  out += "<text x=\"";
  num(out, at.x);
  out += "\" y=\"";
  num(out, at.y);
  out += "\"";
  // Always written: the default of SVG is "start", and a label's box is taken about its anchor.
  out += " text-anchor=\"";
  out += anchor;
  out += '"';
  if (fill != nullptr) {
    out += " fill=\"";
    out += fill;
    out += '"';
  }
  out += '>' + body + "</text>\n";
}

// Each stroke starts 7 back from the tip and 3.5 to one side: for tip (100, 50), u = (1, 0) and n
// = (0, 1) the line runs (93, 53.5), (100, 50), (93, 46.5).
void arrow_head(std::string& out, P tip, P u, P n) {
  out += " M";
  pt(out, tip - 7.0 * u + 3.5 * n);
  out += " L";
  pt(out, tip);
  out += " L";
  pt(out, tip - 7.0 * u - 3.5 * n);
}

void arrow(std::string& out, P tail, P tip, const char* extra) {
  const P d = tip - tail;
  const double len = norm(d);
  // Coinciding ends give no direction to divide out, so nothing is drawn.
  if (len <= 0.0) return;
  const P u = (1.0 / len) * d, n = {-u.y, u.x};
  out += "<path";
  // Follows the element name directly, so a non-empty extra must begin with a space.
  out += extra;
  out += " d=\"M";
  pt(out, tail);
  out += " L";
  pt(out, tip);
  arrow_head(out, tip, u, n);
  out += "\"/>\n";
}

void moment_arrow(std::string& out, P c, double r, bool ccw, double start_deg) {
  const double pi = 3.14159265358979323846;
  // Three quarters of a turn: from 0 degrees counter-clockwise the arc ends at 270, straight below
  // the centre on the page.
  const double a0 = start_deg * pi / 180.0, sweep = 1.5 * pi;
  const double a1 = ccw ? a0 + sweep : a0 - sweep;
  // Angles are those of the model (counter-clockwise); the page turns Y down.
  auto on = [&](double a) { return P{c.x + r * std::cos(a), c.y - r * std::sin(a)}; };
  const P s = on(a0), e = on(a1);
  // The tangent at the end, in the sense of travel.
  const double sg = ccw ? 1.0 : -1.0;
  // The derivative of on() without r, reversed for clockwise travel. At 270 degrees
  // counter-clockwise it is (1, 0), so the head points right.
  const P t = {-std::sin(a1) * sg, -std::cos(a1) * sg};
  const P n = {-t.y, t.x};
  out += "<path d=\"M";
  pt(out, s);
  out += " A";
  num(out, r);
  out += ' ';
  num(out, r);
  // The large-arc flag is 1 because 270 degrees exceeds 180. The sweep flag that follows is 0 for
  // counter-clockwise on the page.
  out += " 0 1 ";
  out += ccw ? '0' : '1';
  out += ' ';
  pt(out, e);
  arrow_head(out, e, t, n);
  out += "\"/>\n";
}

// The white fill hides what was drawn beneath, so a circle belongs after the lines it should
// cover.
void circle(std::string& out, P c, double r) {
  out += "<circle cx=\"";
  num(out, c.x);
  out += "\" cy=\"";
  num(out, c.y);
  out += "\" r=\"";
  num(out, r);
  out += "\" fill=\"white\"/>\n";
}

}  // namespace corvane::plot

// Drawing the results: structure, supports, hinges, loads, reactions, deformed shape and the
// diagrams of N, V and M, as SVG groups in page units.
#include "plot/diagrams.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <system_error>
#include <utility>

namespace corvane::plot {
namespace {

struct P {
  double x = 0.0, y = 0.0;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(double k, P a) { return {k * a.x, k * a.y}; }
double dot(P a, P b) { return a.x * b.x + a.y * b.y; }
double norm(P a) { return std::sqrt(dot(a, a)); }

constexpr double kMargin = 110.0;       // room for supports, arrows and labels around the model
constexpr double kMinWidth = 880.0;     // so that the legend fits
constexpr double kOrdinateOfSize = 0.2;      // the largest ordinate, of the model's size
constexpr double kOrdinateOfMember = 0.45;   // … and at most this much of the median member
constexpr double kOrdinateOfBar = 0.15;      // … of a truss's median bar, whose N is a band
constexpr double kDeformedOfSize = 0.06;     // the largest displacement drawn, of the size
constexpr double kLoadDepth = 26.0;          // the largest distributed load, in page units
constexpr double kArrow = 40.0;              // length of a force arrow
constexpr double kSupport = 15.0;            // height of a support symbol
constexpr double kLabelHeight = 11.0;        // font size of the labels
constexpr std::size_t kMaxLabels = 48;       // labels of one diagram at most
constexpr std::size_t kPointsPerPath = 4000; // merged paths are cut into pieces of this size
constexpr double kSimplify = 0.01;           // page units a dropped point may stray

constexpr const char* kMemberColour = "#1a1a1a";
constexpr const char* kLoadColour = "#1f5fa8";
constexpr const char* kReactionColour = "#1e7b3c";
constexpr const char* kDeformedColour = "#c0392b";
constexpr const char* kSupportColour = "#404040";
// Fill and outline of N, V, M.
constexpr const char* kFill[3] = {"#f5d0a9", "#e3d3ee", "#c6d4ee"};
constexpr const char* kLine[3] = {"#b9652b", "#7a3e9d", "#2f5597"};

int index(Diagram d) { return static_cast<int>(d); }

void num(std::string& out, double v) {
  char buf[64];
  if (!std::isfinite(v)) v = 0.0;
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  if (ec != std::errc()) {
    out += '0';
    return;
  }
  std::string_view s(buf, static_cast<std::size_t>(p - buf));
  if (s == "-0.00") s = "0.00";
  out += s;
}

void pt(std::string& out, P p) {
  num(out, p.x);
  out += ' ';
  num(out, p.y);
}

/// A short general form for data attributes and the legend.
std::string general(double v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  if (ec != std::errc()) return "0";
  return std::string(buf, p);
}

/// Full precision, for the numbers a reader takes back to the model.
std::string exact(double v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  return std::string(buf, p);
}

/// The positions of the nodes by number (nodes the file does not have stay at the origin).
struct Nodes {
  std::vector<P> model;  // index: node number
  std::vector<bool> known;
  explicit Nodes(const Results& res) {
    int top = 0;
    for (const NodeResult& n : res.node_list) top = std::max(top, n.node);
    model.assign(static_cast<std::size_t>(top) + 1, P{});
    known.assign(model.size(), false);
    for (const NodeResult& n : res.node_list) {
      if (n.node < 1) continue;
      model[static_cast<std::size_t>(n.node)] = {n.x, n.y};
      known[static_cast<std::size_t>(n.node)] = true;
    }
  }
  bool has(int n) const { return n >= 1 && static_cast<std::size_t>(n) < model.size() && known[static_cast<std::size_t>(n)]; }
  P at(int n) const { return model[static_cast<std::size_t>(n)]; }
};

P page(const Scene& sc, P m) { return {sc.px(m.x), sc.py(m.y)}; }
/// A direction of the model as a direction on the page (Y turned down).
P page_dir(P d) { return {d.x, -d.y}; }

double value_of(const Station& s, Diagram d) {
  switch (d) {
    case Diagram::N: return s.N;
    case Diagram::V: return s.V;
    case Diagram::M: return s.M;
  }
  return 0.0;
}

const Extreme& extreme_of(const ElementResult& e, Diagram d) {
  switch (d) {
    case Diagram::N: return e.N;
    case Diagram::V: return e.V;
    case Diagram::M: return e.M;
  }
  return e.M;
}

/// The side a positive value is drawn on, in member axes: +y for N and V, −y for M.
double side(Diagram d) { return d == Diagram::M ? -1.0 : 1.0; }

/// Drops the points of a polyline that lie within kSimplify of the line through their
/// neighbours that are kept (Douglas and Peucker), so that a straight diagram is two points.
std::vector<P> simplified(const std::vector<P>& pts) {
  if (pts.size() <= 2) return pts;
  std::vector<bool> keep(pts.size(), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> todo = {{0, pts.size() - 1}};
  while (!todo.empty()) {
    auto [a, b] = todo.back();
    todo.pop_back();
    const P d = pts[b] - pts[a];
    const double len = norm(d);
    double worst = 0.0;
    std::size_t at = a;
    for (std::size_t i = a + 1; i < b; ++i) {
      const P r = pts[i] - pts[a];
      const double dist = len > 0.0 ? std::fabs(r.x * d.y - r.y * d.x) / len : norm(r);
      if (dist > worst) {
        worst = dist;
        at = i;
      }
    }
    if (worst > kSimplify) {
      keep[at] = true;
      todo.push_back({a, at});
      todo.push_back({at, b});
    }
  }
  std::vector<P> out;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (keep[i]) out.push_back(pts[i]);
  }
  return out;
}

struct Rect {
  double x0, y0, x1, y1;
  bool overlaps(const Rect& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
};

/// Labels that must not cover one another: each is placed only where it collides with none
/// placed before.
class Labels {
 public:
  Labels(const Scene& sc, LabelSpace& space) : w_(sc.width), h_(sc.height), space_(space) {}
  /// The box of a text of `chars` characters anchored at its middle, baseline at y.
  static Rect box(P at, std::size_t chars, double size = kLabelHeight) {
    const double half = 0.31 * size * static_cast<double>(chars);
    return {at.x - half - 1.0, at.y - size, at.x + half + 1.0, at.y + 2.0};
  }
  bool place(const Rect& r) {
    if (r.x0 < 0.0 || r.y0 < 0.0 || r.x1 > w_ || r.y1 > h_) return false;
    for (const std::array<double, 4>& o : space_.boxes) {
      if (Rect{o[0], o[1], o[2], o[3]}.overlaps(r)) return false;
    }
    space_.boxes.push_back({r.x0, r.y0, r.x1, r.y1});
    return true;
  }

 private:
  double w_, h_;
  LabelSpace& space_;
};

/// A value to be written in the picture: where, what, how it is anchored, and how much it
/// matters (larger first).
struct Label {
  P at;
  std::string body;
  const char* anchor = "middle";
  double weight = 0.0;
};

void text(std::string& out, P at, const std::string& body, const char* anchor = "middle");

/// A label clear of the point `p` by `gap`, on the side of the page direction `away` (a unit
/// vector): beside it for a sideways direction, above or below it (its glyphs, 8 units above
/// the baseline and 2 below) for an upward or downward one.
Label beside(P p, P away, double gap, std::string body, double weight) {
  const char* anchor = away.x > 0.5 ? "start" : away.x < -0.5 ? "end" : "middle";
  const P at = {p.x + gap * away.x, p.y + 3.0 + away.y * (gap + 5.0)};
  return {at, std::move(body), anchor, weight};
}

/// Writes the labels that matter most, each only where it covers none written before and
/// stays on the page, at most `max` of them.
void place_labels(std::string& out, const Scene& sc, std::vector<Label> labels, std::size_t max,
                  LabelSpace& space, bool each_text_once = false) {
  std::stable_sort(labels.begin(), labels.end(),
                   [](const Label& p, const Label& q) { return p.weight > q.weight; });
  Labels placed(sc, space);
  std::vector<std::string> written;
  std::size_t count = 0;
  for (const Label& l : labels) {
    if (count == max) break;
    Rect r = Labels::box(l.at, l.body.size());
    const double w = r.x1 - r.x0;
    if (l.anchor[0] == 's') r = {l.at.x - 1.0, r.y0, l.at.x + w - 1.0, r.y1};
    if (l.anchor[0] == 'e') r = {l.at.x - w + 1.0, r.y0, l.at.x + 1.0, r.y1};
    if (each_text_once && std::find(written.begin(), written.end(), l.body) != written.end()) {
      continue;
    }
    if (!placed.place(r)) continue;
    text(out, l.at, l.body, l.anchor);
    written.push_back(l.body);
    ++count;
  }
}

void text(std::string& out, P at, const std::string& body, const char* anchor) {
  out += "<text x=\"";
  num(out, at.x);
  out += "\" y=\"";
  num(out, at.y);
  out += "\"";
  if (anchor[0] != 'm') {
    out += " text-anchor=\"";
    out += anchor;
    out += '"';
  }
  out += '>' + body + "</text>\n";
}

/// The head of an arrow at `tip` pointing along the unit vector `u` (`n` its normal), as
/// two strokes that continue a path's data.
void arrow_head(std::string& out, P tip, P u, P n) {
  out += " M";
  pt(out, tip - 7.0 * u + 3.5 * n);
  out += " L";
  pt(out, tip);
  out += " L";
  pt(out, tip - 7.0 * u - 3.5 * n);
}

/// An arrow from `tail` to `tip` as one open path: the shaft and a head of two strokes.
void arrow(std::string& out, P tail, P tip, const char* extra = "") {
  const P d = tip - tail;
  const double len = norm(d);
  if (len <= 0.0) return;
  const P u = (1.0 / len) * d, n = {-u.y, u.x};
  out += "<path";
  out += extra;
  out += " d=\"M";
  pt(out, tail);
  out += " L";
  pt(out, tip);
  arrow_head(out, tip, u, n);
  out += "\"/>\n";
}

/// A curved arrow around `c` of radius r, counter-clockwise on the page when `ccw` (the
/// sense of a positive moment), with its head at the end of the arc.
void moment_arrow(std::string& out, P c, double r, bool ccw, double start_deg) {
  const double pi = 3.14159265358979323846;
  const double a0 = start_deg * pi / 180.0, sweep = 1.5 * pi;
  const double a1 = ccw ? a0 + sweep : a0 - sweep;
  // Angles are those of the model (counter-clockwise); the page turns Y down.
  auto on = [&](double a) { return P{c.x + r * std::cos(a), c.y - r * std::sin(a)}; };
  const P s = on(a0), e = on(a1);
  // The tangent at the end, in the sense of travel.
  const double sg = ccw ? 1.0 : -1.0;
  const P t = {-std::sin(a1) * sg, -std::cos(a1) * sg};
  const P n = {-t.y, t.x};
  out += "<path d=\"M";
  pt(out, s);
  out += " A";
  num(out, r);
  out += ' ';
  num(out, r);
  out += " 0 1 ";
  out += ccw ? '0' : '1';
  out += ' ';
  pt(out, e);
  arrow_head(out, e, t, n);
  out += "\"/>\n";
}

/// The unit vector of the members that meet each node, summed (page directions).
std::vector<P> member_directions(const Results& res, const Nodes& nodes) {
  std::vector<P> dir(nodes.model.size(), P{});
  for (const ElementResult& e : res.element_list) {
    if (!nodes.has(e.a) || !nodes.has(e.b)) continue;
    const P d = page_dir(nodes.at(e.b) - nodes.at(e.a));
    const double len = norm(d);
    if (len <= 0.0) continue;
    const P u = (1.0 / len) * d;
    dir[static_cast<std::size_t>(e.a)] = dir[static_cast<std::size_t>(e.a)] + u;
    dir[static_cast<std::size_t>(e.b)] = dir[static_cast<std::size_t>(e.b)] - u;
  }
  return dir;
}

/// The outward direction of a support symbol on the page, from the summed directions of the
/// members at its node: a support that holds Y stands below the node (above when the members
/// hang down from it), one that holds X only beside it, away from the members; a fixed end
/// is a wall on the side opposite the members, below on a tie.
P outward(const Support& s, P members) {
  const std::string_view k = s.kind;
  const P down = {0.0, 1.0}, up = {0.0, -1.0}, left = {-1.0, 0.0}, right = {1.0, 0.0};
  if (k == "roller-y" || k == "guided-y") return members.x > 0.0 ? left : right;
  if (k == "fixed" && std::fabs(members.x) > std::fabs(members.y) + 1e-9) {
    return members.x > 0.0 ? left : right;
  }
  return members.y > 1e-9 ? up : down;
}

/// A roller: a small white circle.
void circle(std::string& out, P c, double r) {
  out += "<circle cx=\"";
  num(out, c.x);
  out += "\" cy=\"";
  num(out, c.y);
  out += "\" r=\"";
  num(out, r);
  out += "\" fill=\"white\"/>\n";
}

/// A short row of hatch strokes beyond a ground line at `g`, the ground running along t.
void hatch(std::string& out, P g, P o, P t, double half) {
  out += "<path d=\"M";
  pt(out, g - half * t);
  out += " L";
  pt(out, g + half * t);
  for (int k = 0; k < 5; ++k) {
    const P a = g + (-half + (k + 0.5) * 2.0 * half / 5.0) * t;
    out += " M";
    pt(out, a);
    out += " L";
    pt(out, a + 5.0 * o - 4.0 * t);
  }
  out += "\"/>\n";
}

/// The page distance from the node to the far side of a support symbol.
double symbol_depth(const Support& s) {
  const std::string_view k = s.kind;
  if (k == "fixed") return 7.0;
  if (k == "rotation") return 6.0;
  if (k == "pin") return kSupport + 5.0;
  return kSupport + 10.0;  // rollers and guides
}

void support_symbol(std::string& out, const Support& s, P c, P o) {
  const P t = {-o.y, o.x};
  const std::string_view k = s.kind;
  if (k == "rotation") {
    // Held against rotation only: a small square around the node.
    out += "<rect x=\"";
    num(out, c.x - 5.0);
    out += "\" y=\"";
    num(out, c.y - 5.0);
    out += "\" width=\"10\" height=\"10\" fill=\"none\"/>\n";
    return;
  }
  if (k == "fixed") {
    out += "<path stroke-width=\"3\" d=\"M";
    pt(out, c - 12.0 * t);
    out += " L";
    pt(out, c + 12.0 * t);
    out += "\"/>\n";
    hatch(out, c + 2.0 * o, o, t, 12.0);
    return;
  }
  if (k == "guided-x" || k == "guided-y") {
    // Held in one direction and against rotation: a clamp plate on rollers.
    out += "<path stroke-width=\"3\" d=\"M";
    pt(out, c - 10.0 * t);
    out += " L";
    pt(out, c + 10.0 * t);
    out += "\"/>\n";
    for (double u : {-5.0, 5.0}) circle(out, c + 4.5 * o + u * t, 3.0);
    hatch(out, c + 8.0 * o, o, t, 12.0);
    return;
  }
  // Pin and rollers: a triangle with its apex at the node.
  const P base = c + kSupport * o;
  out += "<path fill=\"white\" d=\"M";
  pt(out, c);
  out += " L";
  pt(out, base + 8.0 * t);
  out += " L";
  pt(out, base - 8.0 * t);
  out += " Z\"/>\n";
  if (k == "pin") {
    hatch(out, base, o, t, 11.0);
    return;
  }
  for (double u : {-4.5, 4.5}) circle(out, base + 2.5 * o + u * t, 2.5);
  hatch(out, base + 5.0 * o, o, t, 11.0);
}

/// The largest |value| a station list gives for one diagram.
double peak_of(const ElementResult& e, Diagram d) {
  double m = 0.0;
  for (const Station& s : e.stations) m = std::max(m, std::fabs(value_of(s, d)));
  return m;
}

/// The rounded-down step 1, 2 or 5 times a power of ten.
double nice_below(double v) {
  if (!(v > 0.0) || !std::isfinite(v)) return 0.0;
  const double p = std::pow(10.0, std::floor(std::log10(v)));
  const double m = v / p;
  return (m >= 5.0 ? 5.0 : m >= 2.0 ? 2.0 : 1.0) * p;
}

/// The interpolated station value at x.
P point_at(const std::vector<P>& outline, const std::vector<double>& xs, double x) {
  if (outline.empty()) return {};
  if (x <= xs.front()) return outline.front();
  for (std::size_t i = 1; i < xs.size(); ++i) {
    if (x <= xs[i]) {
      const double t = xs[i] > xs[i - 1] ? (x - xs[i - 1]) / (xs[i] - xs[i - 1]) : 0.0;
      return outline[i - 1] + t * (outline[i] - outline[i - 1]);
    }
  }
  return outline.back();
}

}  // namespace

const char* diagram_letter(Diagram d) {
  switch (d) {
    case Diagram::N: return "N";
    case Diagram::V: return "V";
    case Diagram::M: return "M";
  }
  return "M";
}

std::string diagram_file(Diagram d) {
  return std::string("corvane_plot_") + diagram_letter(d) + ".svg";
}

std::string label_number(double v) {
  if (v == 0.0 || !std::isfinite(v)) return "0";
  const double a = std::fabs(v);
  char buf[64];
  std::to_chars_result r{};
  if (a >= 1e-3 && a < 99995.0) {
    int exponent = static_cast<int>(std::floor(std::log10(a)));
    // 9.9999 has four digits as 10.00, not five as 10.000.
    if (std::round(a * std::pow(10.0, 3 - exponent)) >= 10000.0) ++exponent;
    const int digits = std::max(0, 3 - exponent);
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
  } else {
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 3);
  }
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

Scene plan_scene(const Results& res, double max_width, double max_height,
                 const std::vector<Diagram>& shown) {
  Scene sc;
  Rect box{0.0, 0.0, 0.0, 0.0};
  bool any = false;
  auto add = [&](P p) {
    if (!any) {
      box = {p.x, p.y, p.x, p.y};
      any = true;
    }
    box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x),
           std::max(box.y1, p.y)};
  };
  for (const NodeResult& n : res.node_list) add({n.x, n.y});
  double size = std::max(box.x1 - box.x0, box.y1 - box.y0);
  if (!(size > 0.0)) size = 1.0;
  std::vector<double> lengths;
  for (const ElementResult& e : res.element_list) {
    if (e.length > 0.0) lengths.push_back(e.length);
  }
  double ordinate = kOrdinateOfSize * size;  // the largest ordinate, in model units
  double median_length = 0.0;
  if (!lengths.empty()) {
    const auto mid = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
    std::nth_element(lengths.begin(), mid, lengths.end());
    median_length = *mid;
    ordinate = std::min(ordinate,
                        (res.beams() ? kOrdinateOfMember : kOrdinateOfBar) * median_length);
  }
  std::array<double, 3> model_scale{};  // model units of ordinate per unit of value
  for (Diagram d : kDiagrams) {
    double peak = 0.0;
    for (const ElementResult& e : res.element_list) peak = std::max(peak, peak_of(e, d));
    const std::size_t k = static_cast<std::size_t>(index(d));
    sc.diagram_peak[k] = peak;
    model_scale[k] = peak > 0.0 && std::isfinite(peak) ? ordinate / peak : 0.0;
  }
  // The diagrams shown take room beside their members.
  const Nodes nodes(res);
  for (Diagram d : shown) {
    const double ms = model_scale[static_cast<std::size_t>(index(d))];
    if (ms <= 0.0) continue;
    for (const ElementResult& e : res.element_list) {
      if (!nodes.has(e.a)) continue;
      const P a = nodes.at(e.a), dir = {e.cos, e.sin}, n = side(d) * P{-e.sin, e.cos};
      for (const Station& s : e.stations) add(a + s.x * dir + (value_of(s, d) * ms) * n);
    }
  }
  const double wx = std::max(box.x1 - box.x0, 1e-9 * size);
  const double wy = std::max(box.y1 - box.y0, 1e-9 * size);
  sc.scale = std::min(max_width / wx, max_height / wy);
  const double w = wx * sc.scale, h = wy * sc.scale;
  sc.width = std::max(w + 2.0 * kMargin, kMinWidth);
  sc.height = h + 2.0 * kMargin;
  sc.xmin = box.x0;
  sc.ymax = box.y1;
  sc.left = (sc.width - w) / 2.0;
  sc.top = kMargin;
  for (std::size_t k = 0; k < 3; ++k) sc.diagram_scale[k] = model_scale[k] * sc.scale;

  // The deformation scale: the largest displacement, a node's or a point's off the chord,
  // drawn as a fixed fraction of the model's size, rounded down to 1, 2 or 5 × 10ⁿ.
  double umax = 0.0;
  for (const NodeResult& n : res.node_list) {
    const double ux = n.displacement[0].value_or(0.0), uy = n.displacement[1].value_or(0.0);
    umax = std::max(umax, std::hypot(ux, uy));
  }
  for (const ElementResult& e : res.element_list) {
    for (const Station& s : e.stations) umax = std::max(umax, std::fabs(s.deflection));
  }
  sc.deformation = umax > 0.0 ? nice_below(kDeformedOfSize * size / umax) : 0.0;

  double wmax = 0.0;
  for (const ElementResult& e : res.element_list) {
    for (double v : e.load.global) wmax = std::max(wmax, std::fabs(v));
    for (double v : e.load.local) wmax = std::max(wmax, std::fabs(v));
  }
  // The deepest outline: kLoadDepth, less where members are short on the page, so that the
  // outlines of one floor stay clear of the next.
  const double median_px = lengths.empty() ? 0.0 : median_length * sc.scale;
  sc.load_depth = std::min(kLoadDepth, median_px > 0.0 ? 0.3 * median_px : kLoadDepth);
  sc.load_scale = wmax > 0.0 ? sc.load_depth / wmax : 0.0;
  return sc;
}

std::vector<int> end_equations(const Results& res, const ElementResult& e) {
  if (!e.equations.empty()) return e.equations;
  const NodeResult* a = res.node(e.a);
  const NodeResult* b = res.node(e.b);
  if (a == nullptr || b == nullptr || !a->equations || !b->equations) return {};
  const int ns = res.beams() ? kSlots : 2;
  std::vector<int> out;
  for (const NodeResult* n : {a, b}) {
    for (int k = 0; k < ns; ++k) out.push_back((*n->equations)[static_cast<std::size_t>(k)]);
  }
  return out;
}

std::vector<std::array<int, 2>> equation_places(const Results& res) {
  std::vector<std::array<int, 2>> at;
  for (const ElementResult& e : res.element_list) {
    const std::vector<int> eq = end_equations(res, e);
    const std::size_t ns = eq.size() / 2;
    for (std::size_t i = 0; i < eq.size(); ++i) {
      if (eq[i] < 1) continue;
      const std::size_t q = static_cast<std::size_t>(eq[i]);
      if (q >= at.size()) at.resize(q + 1, {0, 0});
      if (at[q][0] == 0) at[q] = {i < ns ? e.a : e.b, static_cast<int>(i % ns) + 1};
    }
  }
  return at;
}

namespace {

/// The restrained slots of each node by number (X, Y, rotation), from the equation numbers.
std::map<int, std::array<bool, kSlots>> restrained_by_equations(const Results& res) {
  std::map<int, std::array<bool, kSlots>> out;
  const int ns = res.beams() ? kSlots : 2;
  for (const NodeResult& n : res.node_list) {
    if (!n.equations) continue;
    for (int k = 0; k < ns; ++k) {
      out[n.node][static_cast<std::size_t>(k)] = (*n.equations)[static_cast<std::size_t>(k)] == 0;
    }
  }
  for (const ElementResult& e : res.element_list) {
    if (e.equations.empty()) continue;
    const std::size_t per_end = e.equations.size() / 2;
    for (std::size_t i = 0; i < e.equations.size(); ++i) {
      if (e.equations[i] == 0) out[i < per_end ? e.a : e.b][i % per_end] = true;
    }
  }
  return out;
}

}  // namespace

std::vector<Support> supports_of(const Results& res) {
  std::vector<Support> out;
  const bool beams = res.beams();
  bool reactions = false;
  for (const NodeResult& n : res.node_list) {
    for (const std::optional<double>& r : n.reaction) reactions = reactions || r.has_value();
  }
  const std::map<int, std::array<bool, kSlots>> held =
      reactions ? std::map<int, std::array<bool, kSlots>>{} : restrained_by_equations(res);
  for (const NodeResult& n : res.node_list) {
    Support s;
    s.node = n.node;
    if (reactions) {
      s.x = n.reaction[0].has_value();
      s.y = n.reaction[1].has_value();
      s.r = beams && n.reaction[2].has_value();
    } else if (const auto h = held.find(n.node); h != held.end()) {
      s.x = h->second[0];
      s.y = h->second[1];
      s.r = beams && h->second[2];
    }
    if (!s.x && !s.y && !s.r) continue;
    if (s.x && s.y) {
      s.kind = s.r ? "fixed" : "pin";
    } else if (s.y) {
      s.kind = s.r ? "guided-x" : "roller-x";
    } else if (s.x) {
      s.kind = s.r ? "guided-y" : "roller-y";
    } else {
      s.kind = "rotation";
    }
    out.push_back(s);
  }
  return out;
}

std::vector<int> hinge_nodes(const Results& res) {
  if (!res.beams()) return {};
  // The element ends grouped by their translations: an equation is the slot's own, a held
  // slot (0) is held at that node alone. A group whose ends turn by different equations is
  // a hinge at each of its nodes.
  struct End {
    int node, rotation;
  };
  std::map<std::pair<int, int>, std::vector<End>> joined;
  for (const ElementResult& e : res.element_list) {
    const std::vector<int> eq = end_equations(res, e);
    if (eq.size() != 2 * kSlots) continue;
    for (int end = 0; end < 2; ++end) {
      const int node = end == 0 ? e.a : e.b;
      const int* q = &eq[static_cast<std::size_t>(end * kSlots)];
      const std::pair<int, int> key = {q[0] > 0 ? q[0] : -node, q[1] > 0 ? q[1] : -node};
      joined[key].push_back({node, q[2]});
    }
  }
  std::vector<int> out;
  for (const auto& [key, ends] : joined) {
    bool differ = false;
    for (const End& x : ends) differ = differ || x.rotation != ends.front().rotation;
    if (!differ) continue;
    for (const End& x : ends) {
      if (std::find(out.begin(), out.end(), x.node) == out.end()) out.push_back(x.node);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

void put_members(std::string& out, const Scene& sc, const Results& res, bool per_member) {
  const Nodes nodes(res);
  out += "<g id=\"members\" fill=\"none\" stroke=\"";
  out += kMemberColour;
  out += "\" stroke-width=\"2\" stroke-linecap=\"round\">\n";
  std::size_t in_path = 0;
  for (const ElementResult& e : res.element_list) {
    if (!nodes.has(e.a) || !nodes.has(e.b)) continue;
    if (per_member) {
      out += "<path data-e=\"" + std::to_string(e.element) + "\" d=\"M";
    } else if (in_path == 0) {
      out += "<path d=\"M";
    } else {
      out += " M";
    }
    pt(out, page(sc, nodes.at(e.a)));
    out += " L";
    pt(out, page(sc, nodes.at(e.b)));
    if (per_member || ++in_path == kPointsPerPath / 2) {
      out += "\"/>\n";
      in_path = 0;
    }
  }
  if (in_path > 0) out += "\"/>\n";
  out += "</g>\n";
  // Hinges: a white circle with a dark rim, once a place.
  const std::vector<int> hinges = hinge_nodes(res);
  if (!hinges.empty()) {
    out += "<g id=\"hinges\" fill=\"white\" stroke=\"";
    out += kMemberColour;
    out += "\" stroke-width=\"1.5\">\n";
    std::vector<P> done;
    for (int n : hinges) {
      if (!nodes.has(n)) continue;
      const P c = page(sc, nodes.at(n));
      bool seen = false;
      for (const P& d : done) seen = seen || norm(d - c) < 1.0;
      if (seen) continue;
      done.push_back(c);
      out += "<circle data-node=\"" + std::to_string(n) + "\" cx=\"";
      num(out, c.x);
      out += "\" cy=\"";
      num(out, c.y);
      out += "\" r=\"4\"/>\n";
    }
    out += "</g>\n";
  }
}

void put_supports(std::string& out, const Scene& sc, const Results& res) {
  const Nodes nodes(res);
  const std::vector<P> dirs = member_directions(res, nodes);
  out += "<g id=\"supports\" fill=\"none\" stroke=\"";
  out += kSupportColour;
  out += "\" stroke-width=\"1.3\" stroke-linejoin=\"round\">\n";
  for (const Support& s : supports_of(res)) {
    if (!nodes.has(s.node)) continue;
    const P c = page(sc, nodes.at(s.node));
    const P o = outward(s, dirs[static_cast<std::size_t>(s.node)]);
    out += "<g class=\"support\" data-node=\"" + std::to_string(s.node) + "\" data-kind=\"" +
           s.kind + "\" data-restrained=\"";
    if (s.x) out += 'x';
    if (s.y) out += 'y';
    if (s.r) out += 'r';
    out += "\">\n";
    support_symbol(out, s, c, o);
    out += "</g>\n";
  }
  out += "</g>\n";
}

void put_loads(std::string& out, const Scene& sc, const Results& res, LabelSpace& space) {
  const Nodes nodes(res);
  out += "<g id=\"loads\" fill=\"none\" stroke=\"";
  out += kLoadColour;
  out += "\" stroke-width=\"1.1\" stroke-opacity=\"0.85\">\n";
  std::vector<Label> labels, spread;  // nodal and distributed loads' values
  // Distributed loads: for each component its linear outline and arrows onto the member.
  for (const ElementResult& e : res.element_list) {
    if (!e.load.any() || !nodes.has(e.a) || !nodes.has(e.b) || sc.load_scale <= 0.0) continue;
    const P a = page(sc, nodes.at(e.a)), b = page(sc, nodes.at(e.b));
    const P ux = page_dir({e.cos, e.sin}), uy = page_dir({-e.sin, e.cos});
    struct Component {
      P dir;        // page direction of a positive intensity
      double wa, wb;
      const char* name;
    };
    // A global intensity acts per unit of the projection; it is drawn as given.
    std::vector<Component> parts;
    if (std::fabs(e.sin) > 1e-12) parts.push_back({{1.0, 0.0}, e.load.global[0], e.load.global[2], "px"});
    if (std::fabs(e.cos) > 1e-12) parts.push_back({{0.0, -1.0}, e.load.global[1], e.load.global[3], "py"});
    parts.push_back({ux, e.load.local[0], e.load.local[2], "p"});
    parts.push_back({uy, e.load.local[1], e.load.local[3], "q"});
    for (const Component& c : parts) {
      if (c.wa == 0.0 && c.wb == 0.0) continue;
      const bool along = std::fabs(c.dir.x * ux.y - c.dir.y * ux.x) < 0.3;
      // The outline: the tails of the arrows, or for a load along the member a band beside it.
      auto tail = [&](double t) {
        const P on = a + t * (b - a);
        const double w = (1.0 - t) * c.wa + t * c.wb;
        return along ? on + (-w * sc.load_scale) * uy : on - (w * sc.load_scale) * c.dir;
      };
      const double len = norm(b - a);
      // Short members on the page get the outline alone: arrows would only blacken them.
      const int arrows = len < 30.0 ? -1 : std::clamp(static_cast<int>(len / 18.0), 2, 40);
      out += "<g class=\"distributed\" data-e=\"" + std::to_string(e.element) + "\">\n<path d=\"M";
      pt(out, a);
      out += " L";
      pt(out, tail(0.0));
      out += " L";
      pt(out, tail(1.0));
      out += " L";
      pt(out, b);
      out += "\"/>\n";
      for (int k = 0; k <= arrows; ++k) {
        const double t = static_cast<double>(k) / arrows;
        const P on = a + t * (b - a);
        const double w = (1.0 - t) * c.wa + t * c.wb;
        if (std::fabs(w) * sc.load_scale < 3.0) continue;
        if (along) {
          const P from = tail(t);
          const P d = (w > 0.0 ? 1.0 : -1.0) * c.dir;
          arrow(out, from - 4.0 * d, from + 4.0 * d);
        } else {
          arrow(out, tail(t), on);
        }
      }
      out += "</g>\n";
      // The intensities at the ends, or one in the middle when they are equal.
      auto label = [&](double t, double w) {
        const P off = tail(t) - (a + t * (b - a));
        const double n = norm(off);
        spread.push_back(beside(tail(t), n > 0.0 ? (1.0 / n) * off : -1.0 * c.dir, 3.0,
                                label_number(std::fabs(w)), std::fabs(w)));
      };
      if (c.wa == c.wb) {
        label(0.5, c.wa);
      } else {
        label(0.0, c.wa);
        label(1.0, c.wb);
      }
    }
  }
  // Nodal loads: forces as arrows onto the node, moments as curved arrows around it.
  // A load given on an equation is drawn once, at the first element end that carries it.
  std::vector<std::array<int, 2>> places;
  for (NodalLoad l : res.nodal_loads) {
    if (l.node == 0 && l.equation > 0) {
      if (places.empty()) places = equation_places(res);
      const std::size_t q = static_cast<std::size_t>(l.equation);
      if (q >= places.size()) continue;
      l.node = places[q][0];
      l.slot = places[q][1];
    }
    if (l.node == 0 || !nodes.has(l.node) || l.value == 0.0) continue;
    const P c = page(sc, nodes.at(l.node));
    out += "<g class=\"nodal-load\" data-node=\"" + std::to_string(l.node) + "\" data-slot=\"" +
           std::to_string(l.slot) + "\">\n";
    if (l.slot == 3) {
      moment_arrow(out, c, 13.0, l.value > 0.0, -45.0);
      labels.push_back({c + P{16.0, -16.0}, label_number(std::fabs(l.value)), "start",
                        1e300});
    } else {
      const P axis = l.slot == 1 ? P{1.0, 0.0} : P{0.0, -1.0};
      const P d = (l.value > 0.0 ? 1.0 : -1.0) * axis;
      const P tip = c - 4.0 * d, tail = c - (4.0 + kArrow) * d;
      arrow(out, tail, tip);
      labels.push_back(beside(tail, -1.0 * d, 3.0, label_number(std::fabs(l.value)), 1e300));
    }
    out += "</g>\n";
  }
  out += "<g class=\"labels\" fill=\"";
  out += kLoadColour;
  out += "\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\" font-size=\"11\">\n";
  place_labels(out, sc, std::move(labels), kMaxLabels, space);
  // An intensity that many members carry is written once: the outlines show the rest.
  place_labels(out, sc, std::move(spread), kMaxLabels, space, true);
  out += "</g>\n</g>\n";
}

void put_reactions(std::string& out, const Scene& sc, const Results& res, LabelSpace& space) {
  const Nodes nodes(res);
  const std::vector<P> dirs = member_directions(res, nodes);
  double rmax = 0.0;
  for (const NodeResult& n : res.node_list) {
    for (const std::optional<double>& r : n.reaction) {
      if (r) rmax = std::max(rmax, std::fabs(*r));
    }
  }
  out += "<g id=\"reactions\" fill=\"none\" stroke=\"";
  out += kReactionColour;
  out += "\" stroke-width=\"1.8\">\n";
  std::vector<Label> labels;
  for (const Support& s : supports_of(res)) {
    if (!nodes.has(s.node)) continue;
    const NodeResult& n = *res.node(s.node);
    const P c = page(sc, nodes.at(s.node));
    const P o = outward(s, dirs[static_cast<std::size_t>(s.node)]);
    const P t = {-o.y, o.x};
    const P base = c + (symbol_depth(s) + 5.0) * o;  // just beyond the symbol
    for (int k = 0; k < 3; ++k) {
      const std::optional<double>& r = n.reaction[static_cast<std::size_t>(k)];
      if (!r || std::fabs(*r) <= 1e-9 * rmax) continue;
      out += "<g class=\"reaction\" data-node=\"" + std::to_string(n.node) + "\" data-slot=\"" +
             std::to_string(k + 1) + "\" data-value=\"" + exact(*r) + "\">\n";
      Label label;
      if (k == 2) {
        const double start = std::atan2(o.y, o.x) * 180.0 / 3.14159265358979323846;
        moment_arrow(out, c, 22.0, *r > 0.0, start);
        // In the quarter between the outward line and t, written away from the circle: the
        // arrowhead of a counter-clockwise moment ends on the t side, next to the label.
        const P at = c + 26.0 * o + 26.0 * t + P{0.0, 4.0};
        label = {at, label_number(std::fabs(*r)), (o + t).x < 0.0 ? "end" : "start",
                 std::fabs(*r)};
      } else {
        const P axis = k == 0 ? P{1.0, 0.0} : P{0.0, -1.0};
        const P d = (*r > 0.0 ? 1.0 : -1.0) * axis;  // the way the support acts
        if (std::fabs(dot(axis, o)) > 0.5) {
          // Across the ground: beyond the symbol, along the outward line.
          P tip, tail;
          if (dot(d, o) < 0.0) {
            tip = base;
            tail = base + kArrow * o;
          } else {
            tail = base;
            tip = base + kArrow * o;
          }
          arrow(out, tail, tip);
          label = beside(base + kArrow * o, o, 3.0, label_number(std::fabs(*r)), std::fabs(*r));
        } else {
          // Along the ground: beside the symbol, pointing at its axis.
          const P tip = base - 12.0 * d, tail = tip - kArrow * d;
          arrow(out, tail, tip);
          label = beside(tail, -1.0 * d, 3.0, label_number(std::fabs(*r)), std::fabs(*r));
        }
      }
      out += "</g>\n";
      labels.push_back(std::move(label));
    }
  }
  out += "<g class=\"labels\" fill=\"";
  out += kReactionColour;
  out += "\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\" font-size=\"11\">\n";
  place_labels(out, sc, std::move(labels), kMaxLabels, space);
  out += "</g>\n</g>\n";
}

void put_numbers(std::string& out, const Scene& sc, const Results& res, LabelSpace& space) {
  out += "<g id=\"numbers\" font-size=\"10\" fill=\"#555\" stroke=\"white\" "
         "stroke-width=\"2.5\" paint-order=\"stroke\">\n";
  if (res.node_list.size() + res.element_list.size() <= 400) {
    const Nodes nodes(res);
    std::vector<Label> labels;
    for (const NodeResult& n : res.node_list) {
      labels.push_back({page(sc, {n.x, n.y}) + P{6.0, -5.0}, std::to_string(n.node), "start", 2.0});
    }
    for (const ElementResult& e : res.element_list) {
      if (!nodes.has(e.a) || !nodes.has(e.b)) continue;
      const P mid = page(sc, 0.5 * (nodes.at(e.a) + nodes.at(e.b)));
      const P y = page_dir({-e.sin, e.cos});
      labels.push_back({mid + 9.0 * y + P{0.0, 3.5}, "(" + std::to_string(e.element) + ")",
                        "middle", 1.0});
    }
    place_labels(out, sc, std::move(labels), res.node_list.size() + res.element_list.size(),
                 space);
  }
  out += "</g>\n";
}

void put_deformed(std::string& out, const Scene& sc, const Results& res, bool per_member) {
  if (sc.deformation <= 0.0) return;
  const Nodes nodes(res);
  out += "<g id=\"deformed\" fill=\"none\" stroke=\"";
  out += kDeformedColour;
  out += "\" stroke-width=\"1.1\" stroke-opacity=\"0.75\" stroke-dasharray=\"5 3\" data-magnification=\"" +
         general(sc.deformation) + "\">\n";
  std::size_t in_path = 0;
  for (const ElementResult& e : res.element_list) {
    const NodeResult* na = res.node(e.a);
    const NodeResult* nb = res.node(e.b);
    if (na == nullptr || nb == nullptr) continue;
    const P ua = {na->displacement[0].value_or(0.0), na->displacement[1].value_or(0.0)};
    const P ub = {nb->displacement[0].value_or(0.0), nb->displacement[1].value_or(0.0)};
    const P a = {na->x, na->y}, y = {-e.sin, e.cos};
    const P dir = {e.cos, e.sin};
    std::vector<P> pts;
    auto at = [&](double x, double defl) {
      const double xi = e.length > 0.0 ? x / e.length : 0.0;
      const P u = (1.0 - xi) * ua + xi * ub + defl * y;
      pts.push_back(page(sc, a + x * dir + sc.deformation * u));
    };
    if (e.stations.empty()) {
      at(0.0, 0.0);
      at(e.length, 0.0);
    } else {
      for (const Station& s : e.stations) at(s.x, s.deflection);
    }
    const std::vector<P> line = simplified(pts);
    if (per_member) {
      out += "<path data-e=\"" + std::to_string(e.element) + "\" d=\"";
    } else if (in_path == 0) {
      out += "<path d=\"";
    } else {
      out += ' ';
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
      out += i == 0 ? "M" : " L";
      pt(out, line[i]);
    }
    in_path += line.size();
    if (per_member || in_path >= kPointsPerPath) {
      out += "\"/>\n";
      in_path = 0;
    }
  }
  if (in_path > 0) out += "\"/>\n";
  out += "</g>\n";
}

void put_diagram(std::string& out, const Scene& sc, const Results& res, Diagram d,
                 bool per_member, bool visible, LabelSpace& space) {
  const std::size_t k = static_cast<std::size_t>(index(d));
  const double scale = sc.diagram_scale[k];
  const Nodes nodes(res);
  out += "<g id=\"diagram-";
  out += diagram_letter(d);
  out += "\" class=\"diagram\" data-kind=\"";
  out += diagram_letter(d);
  out += "\" data-scale=\"" + exact(scale) + "\" data-side=\"" + (d == Diagram::M ? "-y" : "+y") +
         "\"";
  if (!visible) out += " display=\"none\"";
  out += ">\n<g fill=\"";
  out += kFill[k];
  out += "\" fill-opacity=\"0.75\" stroke=\"";
  out += kLine[k];
  out += "\" stroke-width=\"1\" stroke-linejoin=\"round\">\n";
  struct Candidate {
    double value;
    P at;
    P away;  // the page direction from the member to the label
  };
  std::vector<Candidate> candidates;
  std::size_t in_path = 0;
  for (const ElementResult& e : res.element_list) {
    if (e.stations.empty() || !nodes.has(e.a) || scale <= 0.0) continue;
    const P a = nodes.at(e.a), dir = {e.cos, e.sin};
    const P n = side(d) * page_dir({-e.sin, e.cos});  // page side of a positive value
    std::vector<P> outline;
    std::vector<double> xs;
    for (const Station& s : e.stations) {
      outline.push_back(page(sc, a + s.x * dir) + (value_of(s, d) * scale) * n);
      xs.push_back(s.x);
    }
    const std::vector<P> drawn = simplified(outline);
    if (per_member) {
      out += "<path data-e=\"" + std::to_string(e.element) + "\" d=\"M";
    } else if (in_path == 0) {
      out += "<path d=\"M";
    } else {
      out += " M";
    }
    pt(out, page(sc, a));
    for (const P& p : drawn) {
      out += " L";
      pt(out, p);
    }
    out += " L";
    pt(out, page(sc, a + e.length * dir));
    out += " Z";
    in_path += drawn.size() + 2;
    if (per_member || in_path >= kPointsPerPath) {
      out += "\"/>\n";
      in_path = 0;
    }
    // Label candidates: the largest and the smallest value of the member.
    Extreme ex = extreme_of(e, d);
    if (!e.has_extremes) {
      ex = {-1e300, 0.0, 1e300, 0.0};
      for (const Station& s : e.stations) {
        const double v = value_of(s, d);
        if (v > ex.max) ex = {v, s.x, ex.min, ex.at_min};
        if (v < ex.min) ex = {ex.max, ex.at_max, v, s.x};
      }
    }
    const double tiny = 1e-9 * sc.diagram_peak[k];
    // A value at an end is written a little inside the member, clear of the outline's
    // closing edge and of the next member's diagram.
    const P along = page_dir(dir);
    const double page_length = e.length * sc.scale;
    auto add = [&](double v, double x) {
      if (std::fabs(v) <= tiny) return;
      P on = point_at(outline, xs, x);
      if (page_length > 60.0 && x <= 1e-9 * e.length) on = on + 14.0 * along;
      if (page_length > 60.0 && x >= (1.0 - 1e-9) * e.length) on = on - 14.0 * along;
      candidates.push_back({v, on, (v >= 0.0 ? 1.0 : -1.0) * n});
    };
    if (std::fabs(ex.min - ex.max) > 1e-6 * std::max(std::fabs(ex.max), std::fabs(ex.min))) {
      add(ex.max, ex.at_max);
      add(ex.min, ex.at_min);
    } else {
      add(ex.max, 0.5 * e.length);  // the same all along: once, in the middle
    }
  }
  if (in_path > 0) out += "\"/>\n";
  out += "</g>\n";
  // The values, largest first, where they cover no other label.
  std::vector<Label> labels;
  for (const Candidate& c : candidates) {
    labels.push_back(beside(c.at, c.away, 4.0, label_number(c.value), std::fabs(c.value)));
  }
  out += "<g class=\"labels\" fill=\"";
  out += kLine[k];
  out += "\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\" font-size=\"11\">\n";
  place_labels(out, sc, std::move(labels), kMaxLabels, space);
  out += "</g>\n</g>\n";
}

std::vector<std::string> legend_lines(const Scene& sc, const Results& res,
                                      const std::vector<Diagram>& shown, bool html) {
  auto coloured = [html](const char* colour, const std::string& words, bool bold = false) {
    if (html) {
      return std::string("<span style=\"color:") + colour + (bold ? ";font-weight:bold" : "") +
             "\">" + words + "</span>";
    }
    return std::string("<tspan fill=\"") + colour + "\"" + (bold ? " font-weight=\"bold\"" : "") +
           ">" + words + "</tspan>";
  };
  std::vector<std::string> lines;
  for (Diagram d : shown) {
    const std::size_t k = static_cast<std::size_t>(index(d));
    std::string l = coloured(kLine[k], diagram_letter(d), true);
    switch (d) {
      case Diagram::M:
        l += ", bending moment, drawn on the tension side (positive M: tension on the "
             "member's \u2212y side)";
        break;
      case Diagram::V:
        l += ", shear force (V = dM/dx), positive drawn on the member's +y side";
        break;
      case Diagram::N:
        l += ", axial force (tension positive), positive drawn on the member's +y side";
        break;
    }
    if (sc.diagram_scale[k] > 0.0) {
      l += "; 50 px = " + label_number(50.0 / sc.diagram_scale[k]) + ", largest |" +
           diagram_letter(d) + "| " + label_number(sc.diagram_peak[k]);
    } else if (res.stopped) {
      l += "; not computed: the run stopped";
    } else {
      l += "; zero on every member";
    }
    lines.push_back(l);
  }
  lines.push_back("member axes: x from node A to node B, y is x turned by +90\u00b0; units "
                  "are those of the input");
  std::string l = coloured(kDeformedColour, "deformed shape") + " (dashed): ";
  if (sc.deformation > 0.0) {
    l += "displacements drawn " + general(sc.deformation) + " times their size";
  } else {
    l += "no displacements in the results file";
  }
  lines.push_back(l);
  std::string loads = coloured(kLoadColour, "loads") +
                      ": nodal forces and moments as arrows with their size";
  if (sc.load_scale > 0.0) {
    loads += ", distributed loads as outlines (" + label_number(sc.load_depth) + " px = " +
             label_number(sc.load_depth / sc.load_scale) + " per unit of length)";
  }
  lines.push_back(loads);
  lines.push_back(coloured(kReactionColour, "reactions") +
                  ": the forces and moments of the supports on the structure, drawn the way "
                  "they act, with their size");
  if (res.stopped) {
    lines.push_back("the run stopped: only what was computed before the stop is drawn");
  }
  return lines;
}

std::string diagram_document(const Results& res, Diagram d) {
  const Scene sc = plan_scene(res, 960.0, 720.0, {d});
  const std::vector<std::string> legend = legend_lines(sc, res, {d});
  const double line = 17.0;
  const double height = sc.height + line * static_cast<double>(legend.size()) + 16.0;
  std::string out;
  out.reserve(256 * 1024);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  num(out, sc.width);
  out += "\" height=\"";
  num(out, height);
  out += "\" viewBox=\"0 0 ";
  num(out, sc.width);
  out += ' ';
  num(out, height);
  out += "\" font-family=\"sans-serif\" data-xmin=\"" + exact(sc.xmin) + "\" data-ymax=\"" +
         exact(sc.ymax) + "\" data-left=\"" + exact(sc.left) + "\" data-top=\"" + exact(sc.top) +
         "\" data-scale=\"" + exact(sc.scale) + "\">\n";
  out += "<title>corvane: ";
  out += diagram_letter(d);
  out += " diagram</title>\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  // One label space: the diagram's values first, then the reactions', then the loads'.
  const bool per_member = res.element_list.size() <= 10000;
  LabelSpace space;
  std::string diagram, reactions;
  put_diagram(diagram, sc, res, d, per_member, true, space);
  put_reactions(reactions, sc, res, space);
  out += diagram;
  put_deformed(out, sc, res, false);
  put_members(out, sc, res, false);
  put_supports(out, sc, res);
  put_loads(out, sc, res, space);
  out += reactions;
  out += "<g id=\"legend\" font-size=\"12.5\" fill=\"#1a1a1a\">\n";
  double y = sc.height + 4.0;
  for (const std::string& l : legend) {
    text(out, P{20.0, y}, l, "start");
    y += line;
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace corvane::plot

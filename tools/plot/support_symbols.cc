// Drawing the symbols of the supports.
#include "plot/support_symbols.h"

#include <array>
#include <cmath>
#include <string_view>

#include "plot/picture_style.h"
#include "plot/svg_elements.h"

namespace corvane::plot {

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

namespace {

constexpr double kPi = 3.14159265358979323846;

/// The page directions of a node's slots X and Y (turned by its skew): where a positive
/// displacement of each goes on the page.
std::array<P, 2> slot_directions(const Support& s) {
  const double th = s.skew ? *s.skew * kPi / 180.0 : 0.0;
  return {page_dir({std::cos(th), std::sin(th)}), page_dir({-std::sin(th), std::cos(th)})};
}

/// `o` turned away from the members when they come from that side.
P away_from(P o, P members) { return dot(o, members) > 1e-9 ? -1.0 * o : o; }

}  // namespace

P outward(const Support& s, P members, P loads) {
  const std::string_view k = s.kind;
  const P down = {0.0, 1.0}, up = {0.0, -1.0}, left = {-1.0, 0.0}, right = {1.0, 0.0};
  if (s.skew) {
    // A skewed support stands across its turned axes: a roller beyond the slot it holds.
    const std::array<P, 2> d = slot_directions(s);
    if (k == "roller-x" || k == "guided-x") return away_from(-1.0 * d[1], members);
    if (k == "roller-y" || k == "guided-y") return away_from(-1.0 * d[0], members);
  }
  if (k == "spring") {
    const std::array<P, 2> d = slot_directions(s);
    return away_from(s.spring[0] && !s.spring[1] ? -1.0 * d[0] : -1.0 * d[1], members);
  }
  if (k == "roller-y" || k == "guided-y") {
    // A column's cosine of 1e-8 (a node given by angle and radius) is no side: only a clear
    // sum counts.
    if (std::fabs(members.x) > 1e-6) return members.x > 0.0 ? left : right;
    return loads.x > 1e-6 ? left : right;
  }
  if (k == "fixed" && std::fabs(members.x) > std::fabs(members.y) + 1e-9) {
    return members.x > 0.0 ? left : right;
  }
  return members.y > 1e-9 ? up : down;
}

namespace {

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

}  // namespace

double symbol_depth(const Support& s) {
  const std::string_view k = s.kind;
  if (k == "spring") return kSpringLength + 5.0;
  if (k == "fixed") return 7.0;
  if (k == "rotation") return 6.0;
  if (k == "pin") return kSupport + 5.0;
  return kSupport + 10.0;  // rollers and guides
}

void spring_symbol(std::string& out, P c, P o) {
  const P t = {-o.y, o.x};
  out += "<path class=\"spring\" d=\"M";
  pt(out, c);
  const int turns = 6;
  const double lead = 4.0, step = (kSpringLength - 2.0 * lead) / turns;
  out += " L";
  pt(out, c + lead * o);
  for (int i = 0; i < turns; ++i) {
    out += " L";
    pt(out, c + (lead + (i + 0.5) * step) * o + (i % 2 == 0 ? 4.0 : -4.0) * t);
  }
  out += " L";
  pt(out, c + (kSpringLength - lead) * o);
  out += " L";
  pt(out, c + kSpringLength * o);
  out += "\"/>\n";
  hatch(out, c + kSpringLength * o, o, t, 9.0);
}

void support_symbol(std::string& out, const Support& s, P c, P o) {
  const P t = {-o.y, o.x};
  const std::string_view k = s.kind;
  if (k != "spring" && (s.spring[0] || s.spring[1] || s.spring[2])) {
    // Springs beside a rigid support: each beyond the node along its own slot.
    const std::array<P, 2> d = slot_directions(s);
    for (int i = 0; i < 2; ++i) {
      if (s.spring[static_cast<std::size_t>(i)]) spring_symbol(out, c, -1.0 * d[static_cast<std::size_t>(i)]);
    }
  }
  if (k == "spring") {
    spring_symbol(out, c, o);
    return;
  }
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

}  // namespace corvane::plot

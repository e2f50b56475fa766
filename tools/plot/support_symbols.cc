// Drawing the symbols of the supports.
#include "plot/support_symbols.h"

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

P outward(const Support& s, P members, P loads) {
  const std::string_view k = s.kind;
  const P down = {0.0, 1.0}, up = {0.0, -1.0}, left = {-1.0, 0.0}, right = {1.0, 0.0};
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

}  // namespace corvane::plot

// The shapes of the loads and reactions on the page.
#include "plot/force_shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

#include "plot/labels.h"
#include "plot/picture_style.h"
#include "plot/restraints.h"
#include "plot/support_symbols.h"

namespace corvane::plot {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMomentRadius = 24.0;   // of a reaction's curved arrow
constexpr double kLoadMomentRadius = 13.0;

/// One component of a member's distributed load: the page direction of a positive
/// intensity, the intensities at A and at B.
struct Component {
  P dir;
  double wa, wb;
};

std::vector<Component> components(const ElementResult& e) {
  const P ux = page_dir({e.cos, e.sin}), uy = page_dir({-e.sin, e.cos});
  // A global intensity acts per unit of the projection; it is drawn as given.
  std::vector<Component> parts;
  if (std::fabs(e.sin) > 1e-12) parts.push_back({{1.0, 0.0}, e.load.global[0], e.load.global[2]});
  if (std::fabs(e.cos) > 1e-12) parts.push_back({{0.0, -1.0}, e.load.global[1], e.load.global[3]});
  parts.push_back({ux, e.load.local[0], e.load.local[2]});
  parts.push_back({uy, e.load.local[1], e.load.local[3]});
  return parts;
}

/// The outline point of component c at the fraction t of the member from a to b: the tail of
/// its arrow, or for a load along the member the edge of a band beside it.
P tail_of(const Scene& sc, const Component& c, P a, P b, P ux, P uy, double t) {
  const bool along = std::fabs(c.dir.x * ux.y - c.dir.y * ux.x) < 0.3;
  const P on = a + t * (b - a);
  const double w = (1.0 - t) * c.wa + t * c.wb;
  return along ? on + (-w * sc.load_scale) * uy : on - (w * sc.load_scale) * c.dir;
}

/// The nodal loads with the node and slot they act on (a load on an equation at the first
/// element end that carries the equation); loads that act on nothing are left out.
std::vector<NodalLoad> placed_loads(const Results& res, const Nodes& nodes) {
  std::vector<NodalLoad> out;
  std::map<int, std::array<int, 2>> places;
  for (NodalLoad l : res.nodal_loads) {
    if (l.node == 0 && l.equation > 0) {
      if (places.empty()) places = equation_places(res);
      const auto place = places.find(l.equation);
      if (place == places.end()) continue;
      l.node = place->second[0];
      l.slot = place->second[1];
    }
    if (l.node == 0 || !nodes.has(l.node) || l.value == 0.0) continue;
    out.push_back(l);
  }
  return out;
}

/// The label of a value written beside `p` away along `away`, moved further out along it
/// where its place is taken.
Label label_beside(P p, P away, double gap, double value, double weight) {
  Label l = beside(p, away, gap, label_number(std::fabs(value)), weight);
  l.push = 9.0 * away;
  return l;
}

/// The outline, arrows and labels of component c of a load on element `element` from the
/// page point a to b (the member's ends, or the ends of a partial load).
LoadOutline outline_of(const Scene& sc, int element, const Component& c, P a, P b, P ux, P uy) {
  const bool along = std::fabs(c.dir.x * ux.y - c.dir.y * ux.x) < 0.3;
  auto tail = [&](double t) { return tail_of(sc, c, a, b, ux, uy, t); };
  LoadOutline o;
  o.element = element;
  o.outline = {a, tail(0.0), tail(1.0), b};
  const double len = norm(b - a);
  // Short members on the page get the outline alone: arrows would only blacken them.
  const int arrows = len < 30.0 ? -1 : std::clamp(static_cast<int>(len / 18.0), 2, 40);
  for (int k = 0; k <= arrows; ++k) {
    const double t = static_cast<double>(k) / arrows;
    const P on = a + t * (b - a);
    const double w = (1.0 - t) * c.wa + t * c.wb;
    if (std::fabs(w) * sc.load_scale < 3.0) continue;
    if (along) {
      const P from = tail(t);
      const P d = (w > 0.0 ? 1.0 : -1.0) * c.dir;
      o.arrows.push_back({from - 4.0 * d, from + 4.0 * d});
    } else {
      o.arrows.push_back({tail(t), on});
    }
  }
  // The intensities at the ends, or one in the middle when they are equal.
  auto label = [&](double t, double w) {
    const P off = tail(t) - (a + t * (b - a));
    const double n = norm(off);
    o.labels.push_back(
        label_beside(tail(t), n > 0.0 ? (1.0 / n) * off : -1.0 * c.dir, 3.0, w, std::fabs(w)));
  };
  if (c.wa == c.wb) {
    label(0.5, c.wa);
  } else {
    label(0.0, c.wa);
    label(1.0, c.wb);
  }
  return o;
}

}  // namespace

std::vector<P> load_sides(const Scene& sc, const Results& res, const Nodes& nodes) {
  std::vector<P> side(nodes.model.size(), P{});
  for (const NodalLoad& l : placed_loads(res, nodes)) {
    if (l.slot != 1 && l.slot != 2) continue;
    const P axis = l.slot == 1 ? P{1.0, 0.0} : P{0.0, -1.0};
    side[static_cast<std::size_t>(l.node)] =
        side[static_cast<std::size_t>(l.node)] - (l.value > 0.0 ? 1.0 : -1.0) * axis;
  }
  if (sc.load_scale <= 0.0) return side;
  for (const ElementResult& e : res.element_list) {
    if (!e.load.any() || !nodes.has(e.a) || !nodes.has(e.b)) continue;
    const P a = page(sc, nodes.at(e.a)), b = page(sc, nodes.at(e.b));
    const P ux = page_dir({e.cos, e.sin}), uy = page_dir({-e.sin, e.cos});
    for (const Component& c : components(e)) {
      if (c.wa == 0.0 && c.wb == 0.0) continue;
      for (int end = 0; end < 2; ++end) {
        const P off = tail_of(sc, c, a, b, ux, uy, end) - (end == 0 ? a : b);
        const double n = norm(off);
        P& s = side[static_cast<std::size_t>(end == 0 ? e.a : e.b)];
        if (n > 0.0) s = s + (1.0 / n) * off;
      }
    }
  }
  return side;
}

ForceShapes force_shapes(const Scene& sc, const Results& res) {
  ForceShapes f;
  const Nodes nodes(res);
  // Distributed loads: for each component its linear outline and arrows onto the member.
  for (const ElementResult& e : res.element_list) {
    if (!e.load.any() || !nodes.has(e.a) || !nodes.has(e.b) || sc.load_scale <= 0.0) continue;
    const P a = page(sc, nodes.at(e.a)), b = page(sc, nodes.at(e.b));
    const P ux = page_dir({e.cos, e.sin}), uy = page_dir({-e.sin, e.cos});
    for (const Component& c : components(e)) {
      if (c.wa == 0.0 && c.wb == 0.0) continue;
      f.distributed.push_back(outline_of(sc, e.element, c, a, b, ux, uy));
    }
  }
  // Loads along members: a partial load's components as outlines over its length, a point
  // load's force as an arrow onto its point and its moment as a curved arrow round it.
  for (const Structure::MemberLoad& l : res.structure.member_loads) {
    const ElementResult* e = nullptr;
    for (const ElementResult& x : res.element_list) {
      if (x.element == l.element) e = &x;
    }
    if (e == nullptr || !nodes.has(e->a) || !nodes.has(e->b) || !(e->length > 0.0)) continue;
    const P a = page(sc, nodes.at(e->a)), b = page(sc, nodes.at(e->b));
    const P ux = page_dir({e->cos, e->sin}), uy = page_dir({-e->sin, e->cos});
    const P pa = a + (l.a / e->length) * (b - a), pb = a + (l.b / e->length) * (b - a);
    if (!l.point) {
      if (sc.load_scale <= 0.0) continue;
      for (const Component& c : {Component{ux, l.pa, l.pb}, Component{uy, l.qa, l.qb}}) {
        if (c.wa == 0.0 && c.wb == 0.0) continue;
        f.distributed.push_back(outline_of(sc, e->element, c, pa, pb, ux, uy));
      }
      continue;
    }
    const P force = l.fx * ux + l.fy * uy;
    const double size = std::hypot(l.fx, l.fy);
    if (size > 0.0) {
      ForceArrow arrow;
      arrow.element = e->element;
      arrow.slot = 1;
      arrow.value = size;
      const P d = (1.0 / norm(force)) * force;
      arrow.tip = pa - 4.0 * d;
      arrow.tail = pa - (4.0 + kArrow) * d;
      arrow.label = label_beside(arrow.tail, -1.0 * d, 3.0, size, 1e300);
      f.member_points.push_back(std::move(arrow));
    }
    if (l.m != 0.0) {
      ForceArrow arrow;
      arrow.element = e->element;
      arrow.slot = 3;
      arrow.value = l.m;
      arrow.curved = true;
      arrow.c = pa;
      arrow.r = kLoadMomentRadius;
      arrow.ccw = l.m > 0.0;
      arrow.start_deg = -45.0;
      arrow.label = {pa + P{16.0, -16.0}, label_number(std::fabs(l.m)), "start", 1e300};
      arrow.label.push = {6.0, -6.0};
      f.member_points.push_back(std::move(arrow));
    }
  }
  // Nodal loads: forces as arrows onto the node, moments as curved arrows around it.
  const std::map<int, std::vector<P>> leaving = members_leaving(res, nodes);
  for (const NodalLoad& l : placed_loads(res, nodes)) {
    const P c = page(sc, nodes.at(l.node));
    ForceArrow a;
    a.node = l.node;
    a.slot = l.slot;
    a.value = l.value;
    if (l.slot == 3) {
      a.curved = true;
      a.c = c;
      a.r = kLoadMomentRadius;
      a.ccw = l.value > 0.0;
      a.start_deg = -45.0;
      a.label = {c + P{16.0, -16.0}, label_number(std::fabs(l.value)), "start", 1e300};
      a.label.push = {6.0, -6.0};
    } else {
      const P axis = l.slot == 1 ? P{1.0, 0.0} : P{0.0, -1.0};
      const P d = (l.value > 0.0 ? 1.0 : -1.0) * axis;
      a.tip = c - 4.0 * d;
      a.tail = c - (4.0 + kArrow) * d;
      a.label = label_beside(a.tail, -1.0 * d, 3.0, l.value, 1e300);
      // Where a member runs on from the node along the arrow, its value beyond the tail would
      // sit on the member: it goes beside the tail instead, above or to the right of it.
      bool on_member = false;
      if (const auto m = leaving.find(l.node); m != leaving.end()) {
        for (const P& u : m->second) on_member = on_member || dot(u, -1.0 * d) > 0.99;
      }
      if (on_member) {
        const P side = l.slot == 1 ? P{0.0, -1.0} : P{1.0, 0.0};
        a.label = label_beside(a.tail, side, 5.0, l.value, 1e300);
      }
    }
    f.loads.push_back(std::move(a));
  }
  // Reactions: beside their support symbols, clear of the symbol and of the moment's arrow.
  const std::vector<P> dirs = member_directions(res, nodes);
  const std::vector<P> sides = load_sides(sc, res, nodes);
  double rmax = 0.0;
  for (const NodeResult& n : res.node_list) {
    for (const std::optional<double>& r : n.reaction) {
      if (r) rmax = std::max(rmax, std::fabs(*r));
    }
  }
  for (const Support& s : supports_of(res)) {
    if (!nodes.has(s.node)) continue;
    const NodeResult& n = *res.node(s.node);
    const std::size_t at = static_cast<std::size_t>(s.node);
    const P c = page(sc, nodes.at(s.node));
    const P o = outward(s, dirs[at], sides[at]);
    const P t = {-o.y, o.x};
    auto drawn = [&](int k) {
      const std::optional<double>& r = n.reaction[static_cast<std::size_t>(k)];
      return r && std::fabs(*r) > 1e-9 * rmax &&
             shown(*r, k == 2 ? sc.sizes.moment : sc.sizes.force) != 0.0;
    };
    // The forces' arrows keep clear of the moment's circle where there is one.
    const double circle = drawn(2) ? kMomentRadius : 0.0;
    const double depth = symbol_depth(s);
    if (s.skew && (drawn(0) || drawn(1))) {
      // A skewed support's force is one arrow the way it acts (across its track for a
      // roller), beyond the symbol: the resultant of the X and Y reactions.
      const double fx = n.reaction[0].value_or(0.0), fy = n.reaction[1].value_or(0.0);
      const P d0 = page_dir({fx, fy});
      const double size = norm(d0);
      const P d = (1.0 / size) * d0;
      const P base = c + (std::max(depth, circle) + 5.0) * o;
      ForceArrow a;
      a.node = s.node;
      a.slot = 1;
      a.value = std::hypot(fx, fy);
      if (dot(d, o) < 0.0) {
        a.tip = base;
        a.tail = base - kArrow * d;
      } else {
        a.tail = base;
        a.tip = base + kArrow * d;
      }
      a.label = label_beside(dot(d, o) < 0.0 ? a.tail : a.tip, o, 3.0, a.value, a.value);
      f.reactions.push_back(std::move(a));
    }
    for (int k = 0; k < 3; ++k) {
      if (!drawn(k) || (s.skew && k < 2)) continue;
      const double r = *n.reaction[static_cast<std::size_t>(k)];
      ForceArrow a;
      a.node = s.node;
      a.slot = k + 1;
      a.value = r;
      if (k == 2) {
        a.curved = true;
        a.c = c;
        a.r = kMomentRadius;
        a.ccw = r > 0.0;
        a.start_deg = std::atan2(o.y, o.x) * 180.0 / kPi;
        // In the quarter between the outward line and t, written away from the circle: the
        // arrowhead of a counter-clockwise moment ends on the t side, next to the label.
        const P p = c + 28.0 * o + 28.0 * t + P{0.0, 4.0};
        a.label = {p, label_number(std::fabs(r)), (o + t).x < 0.0 ? "end" : "start", std::fabs(r)};
        a.label.push = 6.0 * (o + t);
      } else {
        const P axis = k == 0 ? P{1.0, 0.0} : P{0.0, -1.0};
        const P d = (r > 0.0 ? 1.0 : -1.0) * axis;  // the way the support acts
        if (std::fabs(dot(axis, o)) > 0.5) {
          // Across the ground: beyond the symbol and the circle, along the outward line.
          const P base = c + (std::max(depth, circle) + 5.0) * o;
          if (dot(d, o) < 0.0) {
            a.tip = base;
            a.tail = base + kArrow * o;
          } else {
            a.tail = base;
            a.tip = base + kArrow * o;
          }
          a.label = label_beside(base + kArrow * o, o, 3.0, r, std::fabs(r));
        } else {
          // Along the ground: just beyond the symbol, pointing at its axis from outside the
          // circle.
          const P base = c + (depth + 5.0) * o;
          a.tip = base - std::max(12.0, circle + 4.0) * d;
          a.tail = a.tip - kArrow * d;
          a.label = label_beside(a.tail, -1.0 * d, 3.0, r, std::fabs(r));
        }
      }
      f.reactions.push_back(std::move(a));
    }
  }
  return f;
}

void block_shapes(const Scene& sc, const Results& res, const ForceShapes& shapes,
                  LabelSpace& space) {
  auto block_arrow = [&](const ForceArrow& a) {
    if (!a.curved) {
      block_line(space, a.tail, a.tip, 2.0);
      block_box(space, {a.tip}, 4.0);  // the head
      return;
    }
    // The circle as short strokes round it.
    for (int k = 0; k < 16; ++k) {
      const double p = 2.0 * kPi * k / 16.0, q = 2.0 * kPi * (k + 1) / 16.0;
      block_line(space, a.c + a.r * P{std::cos(p), std::sin(p)},
                 a.c + a.r * P{std::cos(q), std::sin(q)}, 4.0);
    }
  };
  for (const ForceArrow& a : shapes.loads) block_arrow(a);
  for (const ForceArrow& a : shapes.member_points) block_arrow(a);
  for (const ForceArrow& a : shapes.reactions) block_arrow(a);
  for (const LoadOutline& o : shapes.distributed) {
    block_line(space, o.outline[1], o.outline[2], 2.0);
    for (const auto& [tail, tip] : o.arrows) block_line(space, tail, tip, 2.0);
  }
  // The support symbols: the box from the node to the far side of the symbol, its width.
  const Nodes nodes(res);
  const std::vector<P> dirs = member_directions(res, nodes);
  const std::vector<P> sides = load_sides(sc, res, nodes);
  for (const Support& s : supports_of(res)) {
    if (!nodes.has(s.node)) continue;
    const std::size_t at = static_cast<std::size_t>(s.node);
    const P c = page(sc, nodes.at(s.node));
    const P o = outward(s, dirs[at], sides[at]);
    const P t = {-o.y, o.x};
    const double depth = symbol_depth(s);
    block_box(space, {c + 12.0 * t, c - 12.0 * t, c + depth * o + 12.0 * t, c + depth * o - 12.0 * t},
              2.0);
  }
}

}  // namespace corvane::plot

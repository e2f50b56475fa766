// Points and directions on the page, the nodes' positions, and the polylines of the pictures.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "plot/results_file.h"
#include "plot/scene.h"

namespace corvane::plot {

struct P {
  double x = 0.0, y = 0.0;
};
inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P operator*(double k, P a) { return {k * a.x, k * a.y}; }
inline double dot(P a, P b) { return a.x * b.x + a.y * b.y; }
inline double norm(P a) { return std::sqrt(dot(a, a)); }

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

/// A point of the model on the page.
inline P page(const Scene& sc, P m) { return {sc.px(m.x), sc.py(m.y)}; }
/// A direction of the model as a direction on the page (Y turned down).
inline P page_dir(P d) { return {d.x, -d.y}; }

struct Rect {
  double x0, y0, x1, y1;
  bool overlaps(const Rect& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
};

/// The page directions (unit vectors) of the members that leave each node, by node number.
std::map<int, std::vector<P>> members_leaving(const Results& res, const Nodes& nodes);

/// Drops the points of a polyline that lie within kSimplify of the line through their
/// neighbours that are kept (Douglas and Peucker), so that a straight diagram is two points.
std::vector<P> simplified(const std::vector<P>& pts);

/// The interpolated station value at x.
P point_at(const std::vector<P>& outline, const std::vector<double>& xs, double x);

}  // namespace corvane::plot

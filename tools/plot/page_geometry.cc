// Polylines on the page: simplified for drawing, interpolated at a station.
#include "plot/page_geometry.h"

#include <utility>

#include "plot/picture_style.h"

namespace corvane::plot {

std::map<int, std::vector<P>> members_leaving(const Results& res, const Nodes& nodes) {
  std::map<int, std::vector<P>> at;
  for (const ElementResult& e : res.element_list) {
    // An element with an end outside the node list is dropped whole, so neither of its ends gets a
    // direction.
    if (!nodes.has(e.a) || !nodes.has(e.b)) continue;
    const P u = page_dir({e.cos, e.sin});
    at[e.a].push_back(u);
    at[e.b].push_back(-1.0 * u);
  }
  return at;
}

std::vector<P> simplified(const std::vector<P>& pts) {
  if (pts.size() <= 2) return pts;
  // Marks instead of collected points: the stack handles the right half first, and the marks let
  // the result keep the input order.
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
      // The cross product over the chord's length is the distance from the chord's line; where
      // both ends coincide, as in a closed outline, the distance from that point stands in and
      // avoids dividing by zero.
      const double dist = len > 0.0 ? std::fabs(r.x * d.y - r.y * d.x) / len : norm(r);
      if (dist > worst) {
        worst = dist;
        at = i;
      }
    }
    // Here `at` lies strictly between a and b, so both halves are shorter and the loop ends.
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

// Needs one station per outline point, in ascending order; an x beyond either end gets the end
// point.
P point_at(const std::vector<P>& outline, const std::vector<double>& xs, double x) {
  if (outline.empty()) return {};
  if (x <= xs.front()) return outline.front();
  for (std::size_t i = 1; i < xs.size(); ++i) {
    // At a repeated station the earlier point wins: with xs 0, 2, 2, 4 and x = 2, i = 1 gives t =
    // 1, hence outline[1].
    if (x <= xs[i]) {
      const double t = xs[i] > xs[i - 1] ? (x - xs[i - 1]) / (xs[i] - xs[i - 1]) : 0.0;
      return outline[i - 1] + t * (outline[i] - outline[i - 1]);
    }
  }
  return outline.back();
}

}  // namespace corvane::plot

// Sizing the picture: the map from the model to the page and the scales of what is drawn.
#include "plot/scene.h"

#include <algorithm>
#include <cmath>

#include "plot/diagram_values.h"
#include "plot/page_geometry.h"
#include "plot/picture_style.h"

namespace corvane::plot {

namespace {

/// The rounded-down step 1, 2 or 5 times a power of ten.
double nice_below(double v) {
  if (!(v > 0.0) || !std::isfinite(v)) return 0.0;
  const double p = std::pow(10.0, std::floor(std::log10(v)));
  const double m = v / p;
  return (m >= 5.0 ? 5.0 : m >= 2.0 ? 2.0 : 1.0) * p;
}

/// a / b where that is a finite number, else 0 (no scale): a value or an extent so small
/// (a denormal) that its reciprocal overflows is drawn as none.
double finite_ratio(double a, double b) {
  const double r = a / b;
  return b > 0.0 && std::isfinite(r) ? r : 0.0;
}

}  // namespace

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
  if (finite_ratio(max_width, size) == 0.0) size = 1.0;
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
  sc.sizes = magnitudes_of(res);
  for (Diagram d : kDiagrams) {
    double peak = 0.0;
    for (const ElementResult& e : res.element_list) peak = std::max(peak, peak_of(e, d));
    // A diagram of round-off alone (the N of a beam without axial load) is zero.
    peak = plot::shown(peak, sc.size_of(d));
    const std::size_t k = static_cast<std::size_t>(index(d));
    sc.diagram_peak[k] = peak;
    model_scale[k] = std::isfinite(peak) ? finite_ratio(ordinate, peak) : 0.0;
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
  sc.width = std::max(w + 2.0 * kSceneMargin, kMinWidth);
  sc.height = h + 2.0 * kSceneMargin;
  sc.xmin = box.x0;
  sc.ymax = box.y1;
  sc.left = (sc.width - w) / 2.0;
  sc.top = kSceneMargin;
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
  sc.largest_displacement = umax;
  sc.deformation = umax > 0.0 ? nice_below(kDeformedOfSize * size / umax) : 0.0;

  double wmax = 0.0;
  for (const ElementResult& e : res.element_list) {
    for (double v : e.load.global) wmax = std::max(wmax, std::fabs(v));
    for (double v : e.load.local) wmax = std::max(wmax, std::fabs(v));
  }
  for (const Structure::MemberLoad& l : res.structure.member_loads) {
    if (l.point) continue;
    for (double v : {l.pa, l.qa, l.pb, l.qb}) wmax = std::max(wmax, std::fabs(v));
  }
  // The deepest outline: kLoadDepth, less where members are short on the page, so that the
  // outlines of one floor stay clear of the next.
  const double median_px = lengths.empty() ? 0.0 : median_length * sc.scale;
  sc.load_depth = std::min(kLoadDepth, median_px > 0.0 ? 0.3 * median_px : kLoadDepth);
  sc.load_scale = finite_ratio(sc.load_depth, wmax);
  return sc;
}

}  // namespace corvane::plot

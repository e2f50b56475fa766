// The sizes of the quantities of a results file, against which round-off is told apart.
#include "plot/round_off.h"

#include <algorithm>
#include <cmath>

namespace corvane::plot {

namespace {

// Folds the finite numbers of a results set into one largest magnitude per quantity, against which
// shown() then zeroes tiny values. Sizes start at 0 and can only rise, so the order of the folds
// does not matter; NaN, infinities and absent optionals leave them as they are.
void grow(double& size, double v) {
  if (std::isfinite(v)) size = std::max(size, std::fabs(v));
}
void grow(double& size, const std::optional<double>& v) {
  if (v) grow(size, *v);
}

}  // namespace

Magnitudes magnitudes_of(const Results& res) {
  Magnitudes m;
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
  bool first = true;
  for (const NodeResult& n : res.node_list) {
    if (first) {
      xmin = xmax = n.x;
      ymin = ymax = n.y;
      first = false;
    }
    xmin = std::min(xmin, n.x);
    xmax = std::max(xmax, n.x);
    ymin = std::min(ymin, n.y);
    ymax = std::max(ymax, n.y);
    grow(m.length, n.x);
    grow(m.length, n.y);
    grow(m.force, n.reaction[0]);
    grow(m.force, n.reaction[1]);
    grow(m.moment, n.reaction[2]);
    grow(m.displacement, n.displacement[0]);
    grow(m.displacement, n.displacement[1]);
    grow(m.rotation, n.displacement[2]);
  }
  // The extent exceeds the largest coordinate when the model straddles the origin: x from -5 to 5
  // gives 10, not 5.
  grow(m.length, std::max(xmax - xmin, ymax - ymin));
  const bool beams = res.beams();
  for (const ElementResult& e : res.element_list) {
    grow(m.length, e.length);
    const std::size_t per_end = beams ? 3 : 2;
    for (std::size_t i = 0; i < e.end_forces_local.size(); ++i) {
      // With beams, indices 2 and 5 are the end moments; without them every entry is a force.
      grow(beams && i % per_end == 2 ? m.moment : m.force, e.end_forces_local[i]);
    }
    for (const Station& s : e.stations) {
      grow(m.force, s.N);
      grow(m.force, s.V);
      grow(m.moment, s.M);
      grow(m.displacement, s.deflection);
    }
    for (double w : e.load.global) grow(m.force, w * e.length);
    for (double w : e.load.local) grow(m.force, w * e.length);
  }
  for (const NodalLoad& l : res.nodal_loads) grow(l.slot == 3 ? m.moment : m.force, l.value);
  // Must come after all forces and lengths are folded in. Force 10 and length 4 give a moment size
  // of at least 40, even where every moment is itself round-off.
  grow(m.moment, m.force * m.length);
  return m;
}

// With size 0 the limit is 0, so a nonzero value passes unchanged; NaN fails the comparison and
// passes too.
double shown(double v, double size) { return std::fabs(v) <= kRoundOff * size ? 0.0 : v; }

}  // namespace corvane::plot

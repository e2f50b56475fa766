// The geometry of a two-node member from the node coordinates.
#include "elements/member_axes.h"

#include <cmath>

namespace corvane {

MemberAxes member_axes(const Model& m, int node_a, int node_b) {
  const double dx = m.XYNODE(node_b, 1) - m.XYNODE(node_a, 1);
  const double dy = m.XYNODE(node_b, 2) - m.XYNODE(node_a, 2);
  MemberAxes g;
  g.L = std::sqrt(dx * dx + dy * dy);
  if (g.L != 0.0) {
    g.cos = dx / g.L;
    g.sin = dy / g.L;
  }
  return g;
}

}  // namespace corvane

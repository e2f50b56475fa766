// The element matrix of any element of the model, by its family.
#include "elements/element.h"

#include "elements/b2d_lin.h"
#include "elements/end_releases.h"
#include "elements/member_axes.h"
#include "elements/t2d_lin.h"

namespace corvane {

namespace {

// Replaces ELEK of beam element e by its matrix condensed for its released end forces.
void released_matrix(Session& s, std::int64_t e, const Releases& rel) {
  Model& m = s.m;
  const int t = m.IESECT(e);
  const MemberAxes g = member_axes(m, m.IENODE(e, 1), m.IENODE(e, 2));
  double k[6][6], f[6] = {}, K[6][6];
  member_stiffness(m.EAEI(t, 1), m.EAEI(t, 2), g.L, k);
  condense(k, f, rel);
  member_matrix_to_global(g.cos, g.sin, k, K);
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) m.ELEK(i, j) = K[i - 1][j - 1];
  }
}

}  // namespace

void element_matrix(Session& s, std::int64_t e, std::string_view unknown) {
  const Model& m = s.m;
  const int t = m.IESECT(e);
  const int node_a = m.IENODE(e, 1);
  const int node_b = m.IENODE(e, 2);
  switch (m.family()) {
    case Family::truss:
      t2d_lin(s, m.EAEI(t, 1), node_a, node_b);
      return;
    case Family::beam:
      b2d_lin(s, m.EAEI(t, 1), m.EAEI(t, 2), node_a, node_b);
      if (const Releases* rel = m.releases(e)) released_matrix(s, e, *rel);
      return;
    case Family::none:
      break;
  }
  stop(s, unknown, "ELE_LIB = " + m.ELE_LIB + " names no element family");
}

}  // namespace corvane

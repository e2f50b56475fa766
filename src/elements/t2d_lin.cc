// The plane truss bar T2D_LIN.
#include "elements/t2d_lin.h"

#include "elements/member_axes.h"

namespace corvane {

void t2d_lin(Session& s, double ea, int node_a, int node_b) {
  Model& m = s.m;
  const MemberAxes g = member_axes(m, node_a, node_b);
  // Any positive length is accepted, however small.
  if (g.L == 0.0) {
    stop(s, " error: ESPAN=0.0 /T2D_LIN",
         "an element has zero length: its two end nodes lie at the same point");
  }
  const double espan = g.L;
  // With dx = 3, dy = 4 and ea = 100, espan is 5, cos 0.6 and sin 0.8, so a = 7.2, b = 9.6 and d =
  // 12.8.
  const double a = g.cos * g.cos * ea / espan;
  const double b = g.sin * g.cos * ea / espan;
  const double d = g.sin * g.sin * ea / espan;

  // Rows and columns run X, Y at node A, then X, Y at node B. The sign flips between the ends, so
  // equal translations of both nodes give no force.
  const double k[4][4] = {
      {a, b, -a, -b},
      {b, d, -b, -d},
      {-a, -b, a, b},
      {-b, -d, b, d},
  };
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) m.ELEK(i, j) = k[i - 1][j - 1];
  }
}

}  // namespace corvane

// The plane beam B2D_LIN.
//
// The member-axis stiffness (EA/L axially; 12EI/L³, 6EI/L², 4EI/L and 2EI/L in bending) turned
// into global axes, each term formed in the order written below so that every run gives the
// same bits.
#include "elements/b2d_lin.h"

#include "elements/member_axes.h"

namespace corvane {

void b2d_lin(Session& s, double ea, double ei, int node_a, int node_b) {
  Model& m = s.m;
  const MemberAxes g = member_axes(m, node_a, node_b);
  if (g.L == 0.0) {
    stop(s, " error: ESPAN=0.0 /B2D_LIN",
         "an element has zero length: its two end nodes lie at the same point");
  }
  const double L = g.L;
  const double cc = g.cos * g.cos;
  const double sc = g.sin * g.cos;
  const double ss = g.sin * g.sin;

  // Axial terms.
  const double AC = cc * ea / L;
  const double AS = sc * ea / L;
  const double AT = ss * ea / L;
  // End moments.
  const double R4 = 4.0 * ei / L;
  const double R2 = 2.0 * ei / L;
  // Moment-translation coupling.
  const double KC = 6.0 * g.cos * ei / (L * L);
  const double KS = 6.0 * g.sin * ei / (L * L);
  // Transverse terms.
  const double BC = 12.0 * cc * ei / (L * L * L);
  const double BS = 12.0 * sc * ei / (L * L * L);
  const double BT = 12.0 * ss * ei / (L * L * L);

  const double k[6][6] = {
      {AC + BT, AS - BS, -KS, -AC - BT, -AS + BS, -KS},
      {AS - BS, AT + BC, KC, -AS + BS, -AT - BC, KC},
      {-KS, KC, R4, KS, -KC, R2},
      {-AC - BT, -AS + BS, KS, AC + BT, AS - BS, KS},
      {-AS + BS, -AT - BC, -KC, AS - BS, AT + BC, -KC},
      {-KS, KC, R2, KS, -KC, R4},
  };
  m.ELEK.clear();
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) m.ELEK(i, j) = k[i - 1][j - 1];
  }
}

}  // namespace corvane

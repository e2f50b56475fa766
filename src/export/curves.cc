// The member deflection curves of beam elements (the formulas as in curves.h: left to right as
// written, products before sums).
#include "export/curves.h"

#include <cmath>

#include "elements/beam_loads.h"
#include "elements/post_sysk.h"
#include "elements/member_axes.h"

namespace corvane {

namespace {
// One sixth as a single-precision constant, widened.
constexpr double kSixth = static_cast<double>(1.0f / 6.0f);
static_assert(kSixth == 0.1666666716337204);
}  // namespace

double def_axload(double EA, double L, double pa, double pb, double x) {
  if (EA == 0.0) return 0.0;
  const double xi = x / L;
  const double xi2 = xi * xi;
  const double xi3 = xi2 * xi;
  return (L * L / EA) *
         ((2.0 * pa + pb) * kSixth * xi - (pb - pa) * kSixth * xi3 - 0.5 * pa * xi2);
}

MemberCurve member_curve(const Model& m, const LoadState& ls, int e) {
  MemberCurve c;
  const int a = m.IENODE(e, 1);
  const int b = m.IENODE(e, 2);
  c.XA = m.XYNODE(a, 1);
  c.YA = m.XYNODE(a, 2);
  const MemberAxes g = member_axes(m, a, b);
  c.L = g.L;
  c.cos = g.cos;
  c.sin = g.sin;
  c.EA = m.EAEI(m.IESECT(e), 1);
  c.EI = m.EAEI(m.IESECT(e), 2);

  const double uA = dof_value(m, ls, m.NEQELE(e, 1));
  const double vA = dof_value(m, ls, m.NEQELE(e, 2));
  const double uB = dof_value(m, ls, m.NEQELE(e, 4));
  const double vB = dof_value(m, ls, m.NEQELE(e, 5));
  c.thA = dof_value(m, ls, m.NEQELE(e, 3));
  c.thB = dof_value(m, ls, m.NEQELE(e, 6));
  c.uA = c.cos * uA + c.sin * vA;
  c.uB = c.cos * uB + c.sin * vB;
  c.vA = c.cos * vA - c.sin * uA;
  c.vB = c.cos * vB - c.sin * uB;

  const MemberLoad w = member_load(ls, e, g);
  c.pa = w.pa;
  c.qa = w.qa;
  c.pb = w.pb;
  c.qb = w.qb;
  return c;
}

Point curve_point(const MemberCurve& c, double scale, double x) {
  const double u = def_axial(c.L, c.uA, c.uB, x) + def_axload(c.EA, c.L, c.pa, c.pb, x);
  const double w =
      def_hermite(c.L, c.vA, c.thA, c.vB, c.thB, x) + def_trload(c.EI, c.L, c.qa, c.qb, x);
  const double s = x + scale * u;
  const double t = scale * w;
  return {c.XA + c.cos * s - c.sin * t, c.YA + c.sin * s + c.cos * t};
}

}  // namespace corvane

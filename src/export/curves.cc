// The member deflection curves of beam elements (the formulas as in curves.h: left to right as
// written, products before sums).
#include "export/curves.h"

#include <cmath>

#include "elements/beam_loads.h"
#include "elements/end_releases.h"
#include "elements/post_sysk.h"
#include "elements/member_axes.h"

namespace corvane {

namespace {
// One sixth as a single-precision constant, widened.
constexpr double kSixth = static_cast<double>(1.0f / 6.0f);
// Pins the widened constant, which departs from the double 1/6 at the eighth decimal; a different
// rounding would change the last bits of every axial load displacement.
static_assert(kSixth == 0.1666666716337204);
}  // namespace

// Closed form in xi = x/L that vanishes at both ends up to rounding. For pa = pb = p at midspan
// the bracket is 0.25p - 0.125p, giving p L^2 / (8 EA).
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

  const double uA = element_dof(m, ls, e, 1);
  const double vA = element_dof(m, ls, e, 2);
  const double uB = element_dof(m, ls, e, 4);
  const double vB = element_dof(m, ls, e, 5);
  c.thA = element_dof(m, ls, e, 3);
  c.thB = element_dof(m, ls, e, 6);
  // Global displacements turn into member axes; rotations need no turning. With cos 0 and sin 1,
  // global (2, 3) becomes axial 3 and transverse -2.
  c.uA = c.cos * uA + c.sin * vA;
  c.uB = c.cos * uB + c.sin * vB;
  c.vA = c.cos * vA - c.sin * uA;
  c.vB = c.cos * vB - c.sin * uB;
  if (const Releases* rel = m.releases(e); rel != nullptr && c.L != 0.0) {
    // The released ends move apart from their nodes: the displacements that leave their end
    // forces zero under the member's loads.
    double k[6][6], u[6] = {c.uA, c.vA, c.thA, c.uB, c.vB, c.thB};
    const double none[6] = {};
    member_stiffness(c.EA, c.EI, c.L, k);
    // EQVHELD holds six values per element, so element 3 starts at index 12; when it is empty,
    // zeros stand in for the loads.
    recover_released(k, ls.EQVHELD.empty() ? none : &ls.EQVHELD[static_cast<std::size_t>(e - 1) * 6],
                     *rel, u);
    c.uA = u[0];
    c.vA = u[1];
    c.thA = u[2];
    c.uB = u[3];
    c.vB = u[4];
    c.thB = u[5];
  }
  // Only a pointer is kept, so the curve must not outlive the loads it points to.
  c.spans = ls.spans(e);

  const MemberLoad w = member_load(ls, e, g);
  c.pa = w.pa;
  c.qa = w.qa;
  c.pb = w.pb;
  c.qb = w.qb;
  return c;
}

void add_spans_shape(const MemberCurve& c, double x, double& u, double& v) {
  if (c.spans == nullptr) return;
  for (const SpanLoad& w : *c.spans) add_span_clamped_shape(w, c.L, c.EA, c.EI, x, u, v);
}

Point curve_point(const MemberCurve& c, double scale, double x) {
  double u = def_axial(c.L, c.uA, c.uB, x) + def_axload(c.EA, c.L, c.pa, c.pb, x);
  double w =
      def_hermite(c.L, c.vA, c.thA, c.vB, c.thB, x) + def_trload(c.EI, c.L, c.qa, c.qb, x);
  add_spans_shape(c, x, u, w);
  // Scale magnifies the displacements, not x: x = 2, u = 0.001, w = -0.003 and scale 100 give s =
  // 2.1, t = -0.3, which are then turned into global axes from node A.
  const double s = x + scale * u;
  const double t = scale * w;
  return {c.XA + c.cos * s - c.sin * t, c.YA + c.sin * s + c.cos * t};
}

}  // namespace corvane

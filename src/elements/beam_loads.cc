// PUT_EQV_GBL and PUT_EQV_LCL, and the loads of a beam in member axes.
//
// The conversions evaluate every formula left to right as written, products before sums, so
// that the fixed-end forces come out to the last bit the same on every machine.
#include "elements/beam_loads.h"

#include <cmath>

#include "elements/end_releases.h"
#include "elements/span_loads.h"

namespace corvane {

namespace {

// -1 when the sign bit of v is set, +1 otherwise.
double sgn(double v) { return std::signbit(v) ? -1.0 : 1.0; }

}  // namespace

void put_eqv_gbl(const Model& m, LoadState& ls, int e, double PA, double QA, double PB, double QB) {
  const MemberAxes g = member_axes(m, m.IENODE(e, 1), m.IENODE(e, 2));
  if (g.L == 0.0) return;  // coincident end nodes: the element routine rejects the element
  const double l = g.L, c = g.cos, s = g.sin;
  ls.EQVLOAD(e, 1) = ls.EQVLOAD(e, 1) - std::fabs(s) * l * (7.0 * PA + 3.0 * PB) / 20.0;
  ls.EQVLOAD(e, 3) = ls.EQVLOAD(e, 3) + sgn(s) * (s * s) * (l * l) * (3.0 * PA + 2.0 * PB) / 60.0;
  ls.EQVLOAD(e, 4) = ls.EQVLOAD(e, 4) - std::fabs(s) * l * (3.0 * PA + 7.0 * PB) / 20.0;
  ls.EQVLOAD(e, 6) = ls.EQVLOAD(e, 6) - sgn(s) * (s * s) * (l * l) * (2.0 * PA + 3.0 * PB) / 60.0;
  ls.EQVLOAD(e, 2) = ls.EQVLOAD(e, 2) - std::fabs(c) * l * (7.0 * QA + 3.0 * QB) / 20.0;
  ls.EQVLOAD(e, 3) = ls.EQVLOAD(e, 3) - sgn(c) * (c * c) * (l * l) * (3.0 * QA + 2.0 * QB) / 60.0;
  ls.EQVLOAD(e, 5) = ls.EQVLOAD(e, 5) - std::fabs(c) * l * (3.0 * QA + 7.0 * QB) / 20.0;
  ls.EQVLOAD(e, 6) = ls.EQVLOAD(e, 6) + sgn(c) * (c * c) * (l * l) * (2.0 * QA + 3.0 * QB) / 60.0;

  // The splits above give the share of the load along the member the 7:3 and 3:7 weights of
  // a transverse load, but a held bar under an axial load from pa to pb takes L·(2·pa + pb)/6
  // at A and L·(pa + 2·pb)/6 at B, as the local conversion and the deflection curve have it.
  // The difference is a self-balancing pair of axial forces ±L·(pb − pa)/60; it is zero for
  // a uniform load and on horizontal and vertical members, and is then left out so that their
  // forces keep every bit. pa and pb are formed as the deflection curve forms its global part.
  const double pa = std::fabs(s) * PA * c + std::fabs(c) * QA * s;
  const double pb = std::fabs(s) * PB * c + std::fabs(c) * QB * s;
  if (pa != pb) {
    const double d = l * (pb - pa) / 60.0;
    ls.EQVLOAD(e, 1) = ls.EQVLOAD(e, 1) - c * d;
    ls.EQVLOAD(e, 2) = ls.EQVLOAD(e, 2) - s * d;
    ls.EQVLOAD(e, 4) = ls.EQVLOAD(e, 4) + c * d;
    ls.EQVLOAD(e, 5) = ls.EQVLOAD(e, 5) + s * d;
  }
}

void put_eqv_lcl(const Model& m, LoadState& ls, int e, double pa, double qa, double pb, double qb) {
  const MemberAxes g = member_axes(m, m.IENODE(e, 1), m.IENODE(e, 2));
  if (g.L == 0.0) return;  // coincident end nodes: the element routine rejects the element
  const double l = g.L, c = g.cos, s = g.sin;
  const double na = l * (2.0 * pa + pb) / 6.0;
  const double nb = l * (pa + 2.0 * pb) / 6.0;
  const double va = l * (7.0 * qa + 3.0 * qb) / 20.0;
  const double vb = l * (3.0 * qa + 7.0 * qb) / 20.0;
  ls.EQVLOAD(e, 1) = ls.EQVLOAD(e, 1) - c * na;
  ls.EQVLOAD(e, 2) = ls.EQVLOAD(e, 2) - s * na;
  ls.EQVLOAD(e, 4) = ls.EQVLOAD(e, 4) - c * nb;
  ls.EQVLOAD(e, 5) = ls.EQVLOAD(e, 5) - s * nb;
  ls.EQVLOAD(e, 1) = ls.EQVLOAD(e, 1) + s * va;
  ls.EQVLOAD(e, 2) = ls.EQVLOAD(e, 2) - c * va;
  ls.EQVLOAD(e, 3) = ls.EQVLOAD(e, 3) - (l * l) * (3.0 * qa + 2.0 * qb) / 60.0;
  ls.EQVLOAD(e, 4) = ls.EQVLOAD(e, 4) + s * vb;
  ls.EQVLOAD(e, 5) = ls.EQVLOAD(e, 5) - c * vb;
  ls.EQVLOAD(e, 6) = ls.EQVLOAD(e, 6) + (l * l) * (2.0 * qa + 3.0 * qb) / 60.0;
}

void put_eqv_spans(const Model& m, LoadState& ls, int e) {
  const std::vector<SpanLoad>* spans = ls.spans(e);
  if (spans == nullptr) return;
  const MemberAxes g = member_axes(m, m.IENODE(e, 1), m.IENODE(e, 2));
  if (g.L == 0.0) return;  // coincident end nodes: the element routine rejects the element
  double local[6] = {}, global[6];
  for (const SpanLoad& w : *spans) add_span_fixed_end_forces(w, g.L, local);
  member_to_global(g.cos, g.sin, local, global);
  for (int j = 1; j <= 6; ++j) ls.EQVLOAD(e, j) = ls.EQVLOAD(e, j) + global[j - 1];
}

void condense_released_loads(const Model& m, LoadState& ls, int e) {
  const Releases* rel = m.releases(e);
  if (rel == nullptr) return;
  const MemberAxes g = member_axes(m, m.IENODE(e, 1), m.IENODE(e, 2));
  if (g.L == 0.0) return;
  double f[6];
  for (int end = 0; end < 2; ++end) {
    const double X = ls.EQVLOAD(e, 3 * end + 1), Y = ls.EQVLOAD(e, 3 * end + 2);
    to_member_axes(g.cos, g.sin, X, Y, f[3 * end], f[3 * end + 1]);
    f[3 * end + 2] = ls.EQVLOAD(e, 3 * end + 3);
  }
  if (ls.EQVHELD.empty()) ls.EQVHELD.assign(static_cast<std::size_t>(m.MENTS) * 6, 0.0);
  for (int j = 0; j < 6; ++j) ls.EQVHELD[(e - 1) * 6 + j] = f[j];
  double k[6][6], global[6];
  member_stiffness(m.EAEI(m.IESECT(e), 1), m.EAEI(m.IESECT(e), 2), g.L, k);
  condense(k, f, *rel);
  member_to_global(g.cos, g.sin, f, global);
  for (int j = 1; j <= 6; ++j) ls.EQVLOAD(e, j) = global[j - 1];
}

MemberLoad member_load(const double gbl[4], const double lcl[4], double cos, double sin) {
  // The global intensities are per unit of the projections: |sinΦ| and |cosΦ| take them to
  // the member's length, cosΦ and sinΦ onto its axes.
  const double as = std::fabs(sin);
  const double ac = std::fabs(cos);
  MemberLoad w;
  w.pa = lcl[0] + as * gbl[0] * cos + ac * gbl[1] * sin;
  w.qa = lcl[1] - as * gbl[0] * sin + ac * gbl[1] * cos;
  w.pb = lcl[2] + as * gbl[2] * cos + ac * gbl[3] * sin;
  w.qb = lcl[3] - as * gbl[2] * sin + ac * gbl[3] * cos;
  return w;
}

MemberLoad member_load(const LoadState& ls, int e, const MemberAxes& g) {
  const double gbl[4] = {ls.GBLLOAD(e, 1), ls.GBLLOAD(e, 2), ls.GBLLOAD(e, 3), ls.GBLLOAD(e, 4)};
  const double lcl[4] = {ls.LCLLOAD(e, 1), ls.LCLLOAD(e, 2), ls.LCLLOAD(e, 3), ls.LCLLOAD(e, 4)};
  return member_load(gbl, lcl, g.cos, g.sin);
}

}  // namespace corvane

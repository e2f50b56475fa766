// The internal forces along a member from statics, its stations, extremes and closure.
#include "results/internal_forces.h"

#include <algorithm>
#include <cmath>

#include "elements/member_axes.h"
#include "export/curves.h"

namespace corvane {

InternalForces MemberStatics::at(double x, bool with_point) const {
  const double dp = (pb - pa) / L;  // slope of the intensities
  const double dq = (qb - qa) / L;
  InternalForces f;
  f.N = -nA - (pa * x + 0.5 * dp * x * x);
  f.V = vA + (qa * x + 0.5 * dq * x * x);
  f.M = -mA + vA * x + (0.5 * qa * x * x + dq * x * x * x / 6.0);
  if (spans != nullptr) {
    for (const SpanLoad& w : *spans) add_span_internal_forces(w, x, with_point, f.N, f.V, f.M);
  }
  return f;
}

int MemberStatics::shear_sign_changes(double x[2]) const {
  // V(x) = vA + qa·x + c·x², with c = (qb − qa) / (2L).
  const double c = 0.5 * (qb - qa) / L;
  double r[2];
  int n = 0;
  if (c == 0.0) {
    if (qa != 0.0) r[n++] = -vA / qa;
  } else {
    const double disc = qa * qa - 4.0 * c * vA;
    if (disc > 0.0) {  // a double root touches zero without a change of sign
      // The root of larger size from the formula, the other from the product of the roots,
      // so that neither loses its digits to cancellation.
      const double t = -0.5 * (qa + std::copysign(std::sqrt(disc), qa));
      r[n++] = t / c;
      if (t != 0.0) r[n++] = vA / t;
    }
  }
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (r[i] > 0.0 && r[i] < L) x[k++] = r[i];
  }
  if (k == 2 && x[1] < x[0]) std::swap(x[0], x[1]);
  if (k == 2 && x[1] == x[0]) k = 1;
  return k;
}

namespace {

void consider(Extreme& e, double v, double x, bool first) {
  if (first || v > e.max) {
    e.max = v;
    e.at_max = x;
  }
  if (first || v < e.min) {
    e.min = v;
    e.at_min = x;
  }
}

// Where a linear intensity from `a` at A to `b` at B passes through zero inside the member,
// or a negative value when it does not.
double zero_of_linear(double a, double b, double L) {
  if ((a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0)) return L * (a / (a - b));
  return -1.0;
}

// The deflection of beam c across the chord of its deformed shape: the curve the deformed CG
// file draws less the straight line between its ends.
double chord_deflection(const MemberCurve& c, double x) {
  const double d = def_hermite(c.L, c.vA, c.thA, c.vB, c.thB, x) +
                   def_trload(c.EI, c.L, c.qa, c.qb, x) - def_axial(c.L, c.vA, c.vB, x);
  if (c.spans == nullptr) return d;
  double u = 0.0, v = 0.0;
  add_spans_shape(c, x, u, v);
  return d + v;
}

// A golden-section search for the extreme of the deflection (the largest when `sign` is +1,
// the smallest when −1) between a and b.
struct GoldenSearch {
  static constexpr double g = 0.6180339887498949;
  double sign, a, b, x1, x2, f1, f2;

  GoldenSearch(const MemberCurve& c, double s, double lo, double hi)
      : sign(s), a(lo), b(hi), x1(hi - g * (hi - lo)), x2(lo + g * (hi - lo)),
        f1(s * chord_deflection(c, x1)), f2(s * chord_deflection(c, x2)) {}

  void step(const MemberCurve& c) {
    if (f1 > f2) {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - g * (b - a);
      f1 = sign * chord_deflection(c, x1);
    } else {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + g * (b - a);
      f2 = sign * chord_deflection(c, x2);
    }
  }

  // Takes the point found for `value` and `at` where it goes beyond them.
  void finish(const MemberCurve& c, double& value, double& at) const {
    const double x = f1 > f2 ? x1 : x2;
    const double v = chord_deflection(c, x);
    if (sign * v > sign * value) {
      value = v;
      at = x;
    }
  }
};

// The largest and the smallest deflection, each between a[k] and b[k] around its best
// station. The two searches are independent and go step by step side by side, so that the
// processor works on one while the other waits for its last value.
void refine_deflection(const MemberCurve& c, const double a[2], const double b[2], Extreme& d) {
  GoldenSearch up(c, 1.0, a[0], b[0]);
  GoldenSearch down(c, -1.0, a[1], b[1]);
  for (int k = 0; k < 32; ++k) {  // each bracket shrinks to 2e-7 of its width
    up.step(c);
    down.step(c);
  }
  up.finish(c, d.max, d.at_max);
  down.finish(c, d.min, d.at_min);
}

// The stations of a beam with loads along it: the grid, both sides of every point load, the
// ends of every partial load, and where V changes sign between them (found by bisection
// in each stretch where V is smooth, on both halves of the stretch, which holds the two
// roots a quadratic may have there).
void span_stations(const MemberStatics& st, int grid, std::vector<Station>& out) {
  std::vector<Station> xs;
  for (int i = 0; i < grid; ++i) xs.push_back({i == grid - 1 ? st.L : i * st.L / (grid - 1)});
  for (const SpanLoad& w : *st.spans) {
    if (w.point) {
      Station before{w.a};
      before.before_point = true;
      xs.push_back(before);
      xs.push_back({w.a});
    } else {
      xs.push_back({w.a});
      xs.push_back({w.b});
    }
  }
  const auto order = [](const Station& p, const Station& q) {
    return p.x < q.x || (p.x == q.x && p.before_point && !q.before_point);
  };
  std::sort(xs.begin(), xs.end(), order);
  xs.erase(std::unique(xs.begin(), xs.end(),
                       [](const Station& p, const Station& q) {
                         return p.x == q.x && p.before_point == q.before_point;
                       }),
           xs.end());
  const auto V = [&](double x) { return st.at(x, false).V; };
  const auto root = [&](double a, double b, double va) {
    for (int k = 0; k < 100 && a < b; ++k) {
      const double mid = 0.5 * (a + b);
      if (mid <= a || mid >= b) break;
      const double vm = V(mid);
      if ((vm < 0.0) == (va < 0.0)) {
        a = mid;
        va = vm;
      } else {
        b = mid;
      }
    }
    return 0.5 * (a + b);
  };
  std::vector<Station> zeros;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    const double a = xs[i].x, b = xs[i + 1].x;
    if (!(b > a)) continue;
    // Just inside the stretch, past any point load at a and short of any at b.
    const double m = 0.5 * (a + b);
    const double ends[3] = {a, m, b};
    if (V(m) == 0.0) zeros.push_back({m});  // a zero at the middle changes no half's sign
    for (int h = 0; h < 2; ++h) {
      const double lo = ends[h], hi = ends[h + 1];
      const double vl = h == 0 ? st.at(lo, true).V : V(lo), vh = V(hi);
      if ((vl < 0.0 && vh > 0.0) || (vl > 0.0 && vh < 0.0)) {
        const double x = root(lo, hi, vl);
        if (x > a && x < b) zeros.push_back({x});
      } else {
        // No change of sign between the ends of the half, but V, a parabola there, may
        // still cross zero twice (a free end's V is zero at it): split at its vertex.
        const double vm = V(0.5 * (lo + hi));
        const double c2 = 2.0 * vl - 4.0 * vm + 2.0 * vh, c1 = -3.0 * vl + 4.0 * vm - vh;
        const double t = c2 != 0.0 ? -c1 / (2.0 * c2) : -1.0;
        if (t > 0.0 && t < 1.0) {
          const double xv = lo + t * (hi - lo), vv = V(xv);
          const double part[3] = {lo, xv, hi}, value[2] = {vl, vv};
          for (int q = 0; q < 2; ++q) {
            const double va = value[q], vb = q == 0 ? vv : vh;
            if ((va < 0.0 && vb > 0.0) || (va > 0.0 && vb < 0.0)) {
              const double x = root(part[q], part[q + 1], va);
              // a zero at the stretch's end itself (to rounding) is that end's station
              if (x > a + 1e-9 * (b - a) && x < b - 1e-9 * (b - a)) zeros.push_back({x});
            }
          }
        }
      }
    }
  }
  xs.insert(xs.end(), zeros.begin(), zeros.end());
  std::sort(xs.begin(), xs.end(), order);
  out = xs;
}

// The relative miss of `reached` against `wanted`, measured against `scale`.
double miss(double reached, double wanted, double scale) {
  const double d = std::fabs(reached - wanted);
  return scale > 0.0 ? d / scale : d;
}

}  // namespace

void member_result(const Model& m, const LoadState& ls, int e, int grid, double structure_scale,
                   MemberResult& r) {
  const double* global = &ls.ENDFORCE(e, 1);
  const bool beam = m.family() == Family::beam;
  r.dofs = m.NDOFEL;
  for (int i = 0; i < r.dofs; ++i) r.global[i] = global[i];
  // The curve quantities exist for beams only (a truss has no load tables).
  MemberCurve c;
  if (beam) {
    c = member_curve(m, ls, e);
  } else {
    const MemberAxes g = member_axes(m, m.IENODE(e, 1), m.IENODE(e, 2));
    c.L = g.L;
    c.cos = g.cos;
    c.sin = g.sin;
  }
  const int per_end = beam ? 3 : 2;
  for (int end = 0; end < 2; ++end) {
    const double fx = global[end * per_end], fy = global[end * per_end + 1];
    r.local[end * per_end] = c.cos * fx + c.sin * fy;
    r.local[end * per_end + 1] = -c.sin * fx + c.cos * fy;
    if (beam) r.local[end * per_end + 2] = global[end * per_end + 2];
  }

  MemberStatics st;
  st.L = c.L;
  st.nA = r.local[0];
  if (beam) {
    st.vA = r.local[1];
    st.mA = r.local[2];
    st.pa = c.pa;
    st.pb = c.pb;
    st.qa = c.qa;
    st.qb = c.qb;
    st.spans = c.spans;
  }

  r.stations.clear();
  if (!beam) grid = 2;
  if (st.spans != nullptr) {
    span_stations(st, grid, r.stations);
  } else {
  double zeros[2];
  const int nz = beam ? st.shear_sign_changes(zeros) : 0;
  int z = 0;
  for (int i = 0; i < grid; ++i) {
    const double x = i == grid - 1 ? c.L : i * c.L / (grid - 1);
    for (; z < nz && zeros[z] <= x; ++z) {
      if (zeros[z] < x && (r.stations.empty() || zeros[z] > r.stations.back().x)) {
        r.stations.push_back({zeros[z]});
      }
    }
    r.stations.push_back({x});
  }
  }
  for (Station& s : r.stations) {
    const InternalForces f = st.at(s.x, !s.before_point);
    s.N = f.N;
    if (beam) {
      s.V = f.V;
      s.M = f.M;
      s.deflection = chord_deflection(c, s.x);
    }
  }

  bool first = true;
  for (const Station& s : r.stations) {
    consider(r.N, s.N, s.x, first);
    consider(r.V, s.V, s.x, first);
    consider(r.M, s.M, s.x, first);
    consider(r.deflection, s.deflection, s.x, first);
    first = false;
  }
  if (beam) {
    // N and V take their extremes inside the member where the load along, or across, the
    // member changes sign; M where V does, which is a station.
    const double xp = zero_of_linear(st.pa, st.pb, c.L);
    if (xp > 0.0) consider(r.N, st.at(xp).N, xp, false);
    const double xq = zero_of_linear(st.qa, st.qb, c.L);
    if (xq > 0.0) consider(r.V, st.at(xq).V, xq, false);
    // With loads along part of the member N and V are quadratic between two stations (the
    // stations hold every end of a load): the vertex of each stretch's parabola, from the
    // values at its ends and middle, where it lies inside.
    if (st.spans != nullptr) {
      for (std::size_t i = 0; i + 1 < r.stations.size(); ++i) {
        const double a = r.stations[i].x, b = r.stations[i + 1].x;
        if (!(b > a)) continue;
        const double m = 0.5 * (a + b);
        const InternalForces fa = st.at(a, true), fm = st.at(m, false), fb = st.at(b, false);
        const auto vertex = [&](double ya, double ym, double yb, Extreme& x, double InternalForces::*q) {
          const double curve = ya - 2.0 * ym + yb;
          if (curve == 0.0) return;
          const double t = 0.25 * (ya - yb) / curve;  // from the middle, in units of b − a
          const double at = m + t * (b - a);
          if (at > a && at < b) consider(x, st.at(at, false).*q, at, false);
        };
        vertex(fa.N, fm.N, fb.N, r.N, &InternalForces::N);
        vertex(fa.V, fm.V, fb.V, r.V, &InternalForces::V);
      }
    }
    // The deflection curve is a polynomial of the fifth degree: its extremes lie near the
    // best station, between its two neighbours.
    const std::size_t n = r.stations.size();
    double a[2], b[2];
    for (int k = 0; k < 2; ++k) {
      const double at = k == 0 ? r.deflection.at_max : r.deflection.at_min;
      std::size_t i = 0;
      while (i + 1 < n && r.stations[i].x < at) ++i;
      a[k] = r.stations[i == 0 ? 0 : i - 1].x;
      b[k] = r.stations[i + 1 < n ? i + 1 : n - 1].x;
    }
    refine_deflection(c, a, b, r.deflection);
  }

  // Closure at B. Each miss is measured against the member's own force scale, which no
  // round-off reaches: its end forces and load resultants together for N and V (so that the
  // shear of a member carrying only axial load is measured against that load), that scale
  // times the length plus the end moments for M; and never against less than a thousandth
  // of the structure's force scale (so that a link that carries nothing does not measure
  // round-off against round-off).
  const InternalForces b = st.at(c.L);
  const double L = c.L;
  double own = 0.5 * L * (std::fabs(st.pa) + std::fabs(st.pb) + std::fabs(st.qa) + std::fabs(st.qb));
  for (int end = 0; end < 2; ++end) {
    own += std::fabs(r.local[end * per_end]) + std::fabs(r.local[end * per_end + 1]);
  }
  double couples = 0.0;  // the point moments along the member
  if (st.spans != nullptr) {
    for (const SpanLoad& w : *st.spans) {
      if (w.point) {
        own += std::fabs(w.fx) + std::fabs(w.fy);
        couples += std::fabs(w.m);
      } else {
        own += 0.5 * (w.b - w.a) *
               (std::fabs(w.pa) + std::fabs(w.pb) + std::fabs(w.qa) + std::fabs(w.qb));
      }
    }
  }
  const double floor = kClosureFloor * structure_scale;
  const double force_scale = std::fmax(own, floor);
  const double nB = r.local[per_end];
  r.closure = miss(b.N, nB, force_scale);
  if (beam) {
    const double vB = r.local[4], mB = r.local[5];
    const double moment_scale =
        std::fmax(own * L + std::fabs(st.mA) + std::fabs(mB) + couples, floor * L);
    r.closure = std::max({r.closure, miss(b.V, -vB, force_scale), miss(b.M, mB, moment_scale)});
  }
}

}  // namespace corvane

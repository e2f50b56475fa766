// Fixed-end forces, statics and clamped shapes of point and partial loads on a beam member.
//
// A partial load is integrated exactly: every quantity is the integral over [a, b] of a
// polynomial of degree at most 4 in the position s of the load (the linear intensity times a
// cubic at most), which the three-point Gauss-Legendre rule integrates without error.
#include "elements/span_loads.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// Abscissae on [−1, 1] and weights of the three-point Gauss-Legendre rule.
constexpr double kGaussX[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
constexpr double kGaussW[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};

// Calls f(s, p, q, weight) at the three Gauss points of the part of a partial load from its
// start to `end` (end ≤ b), p and q the intensities there.
template <class F>
void over_partial(const SpanLoad& w, double end, F f) {
  if (!(end > w.a)) return;
  const double half = 0.5 * (end - w.a), mid = 0.5 * (end + w.a);
  for (int k = 0; k < 3; ++k) {
    const double s = mid + half * kGaussX[k];
    const double t = (s - w.a) / (w.b - w.a);
    const double p = w.pa + (w.pb - w.pa) * t;
    const double q = w.qa + (w.qb - w.qa) * t;
    f(s, p, q, half * kGaussW[k]);
  }
}

// The fixed-end forces of a point force (fx, fy) and a moment m at a, added to f.
void add_point(double L, double a, double fx, double fy, double m, double f[6]) {
  const double b = L - a, L2 = L * L, L3 = L2 * L;
  f[0] -= fx * b / L;
  f[3] -= fx * a / L;
  f[1] -= fy * b * b * (L + 2.0 * a) / L3;
  f[4] -= fy * a * a * (L + 2.0 * b) / L3;
  f[2] -= fy * a * b * b / L2;
  f[5] += fy * a * a * b / L2;
  // A couple is the limit of two opposite forces close together: the derivatives of the
  // transverse force's terms along the member.
  f[1] += m * 6.0 * a * b / L3;
  f[4] -= m * 6.0 * a * b / L3;
  f[2] += m * b * (2.0 * a - b) / L2;
  f[5] += m * a * (2.0 * b - a) / L2;
}

}  // namespace

void add_span_fixed_end_forces(const SpanLoad& w, double L, double f[6]) {
  if (L == 0.0) return;
  if (w.point) {
    add_point(L, w.a, w.fx, w.fy, w.m, f);
    return;
  }
  over_partial(w, w.b, [&](double s, double p, double q, double weight) {
    add_point(L, s, p * weight, q * weight, 0.0, f);
  });
}

void add_span_internal_forces(const SpanLoad& w, double x, bool with_point, double& N,
                              double& V, double& M) {
  if (w.point) {
    if (x > w.a || (with_point && x == w.a)) {
      N -= w.fx;
      V += w.fy;
      M += w.fy * (x - w.a) - w.m;
    }
    return;
  }
  over_partial(w, std::min(x, w.b), [&](double s, double p, double q, double weight) {
    N -= p * weight;
    V += q * weight;
    M += (x - s) * q * weight;
  });
}

void add_span_clamped_shape(const SpanLoad& w, double L, double EA, double EI, double x,
                            double& u, double& v) {
  if (L == 0.0) return;
  double f[6] = {};
  add_span_fixed_end_forces(w, L, f);
  // EA·u' = N and EI·v'' = M along the clamped member, from u = v = v' = 0 at A; the
  // integrals of the load's own terms are those of its statics taken once (u) and twice (v)
  // more: a power (x − s)^k becomes (x − s)^(k+1)/(k+1).
  double U = -f[0] * x, W = -f[2] * x * x / 2.0 + f[1] * x * x * x / 6.0;
  if (w.point) {
    if (x > w.a) {
      const double d = x - w.a;
      U -= w.fx * d;
      W += w.fy * d * d * d / 6.0 - w.m * d * d / 2.0;
    }
  } else {
    over_partial(w, std::min(x, w.b), [&](double s, double p, double q, double weight) {
      const double d = x - s;
      U -= d * p * weight;
      W += d * d * d / 6.0 * q * weight;
    });
  }
  if (EA != 0.0) u += U / EA;
  if (EI != 0.0) v += W / EI;
}

void member_to_global(double c, double s, const double local[6], double global[6]) {
  for (int end = 0; end < 2; ++end) {
    const double n = local[3 * end], t = local[3 * end + 1];
    global[3 * end] = c * n - s * t;
    global[3 * end + 1] = s * n + c * t;
    global[3 * end + 2] = local[3 * end + 2];
  }
}

}  // namespace corvane

// The closed forms of a member's curves, checked against its stations.
#include "plot/member_curves.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "elements/beam_loads.h"
#include "plot/diagram_values.h"

namespace corvane::plot {

namespace {

/// Station values of kind `what`: 0 N, 1 V, 2 M, 3 the deflection.
double of(const Station& s, int what) {
  // The cases 0, 1 and 2 must match the numbering of Diagram, because MemberCurves::value passes
  // the enumerator cast to int. Every other number gives the deflection.
  switch (what) {
    case 0: return s.N;
    case 1: return s.V;
    case 2: return s.M;
    default: return s.deflection;
  }
}

/// The least-squares coefficients of the polynomial of degree `degree` in t through the
/// points (t[i], v[i]), by Householder reflections of the matrix of powers; false when the
/// points do not determine it.
bool fit(const std::vector<double>& t, const std::vector<double>& v, int degree,
         std::array<double, 6>& c) {
  // A polynomial of degree d has d + 1 coefficients and needs at least as many points. The degree
  // may be 5 at most, as `c` has six places.
  const std::size_t n = t.size(), m = static_cast<std::size_t>(degree) + 1;
  if (n < m) return false;
  // `a` holds n rows of m powers, row after row. `b` is a copy because the reflections overwrite
  // the right side.
  std::vector<double> a(n * m), b = v;
  for (std::size_t i = 0; i < n; ++i) {
    // The row of a point holds 1, t, t², and so on: t = 0.5 gives 1, 0.5, 0.25.
    double p = 1.0;
    for (std::size_t j = 0; j < m; ++j) {
      a[i * m + j] = p;
      p *= t[i];
    }
  }
  // Step j reflects the rows from j down so that column j becomes zero below the diagonal. After
  // the last step the upper triangle remains and can be solved from the bottom.
  for (std::size_t j = 0; j < m; ++j) {
    double norm = 0.0;
    for (std::size_t i = j; i < n; ++i) norm += a[i * m + j] * a[i * m + j];
    norm = std::sqrt(norm);
    // Written as a negated comparison so that a NaN is refused along with a zero column.
    if (!(norm > 0.0)) return false;
    // alpha takes the sign opposite to the diagonal, so that forming u[j] adds sizes and loses no
    // digits. With a diagonal of 3 and a norm of 5, alpha is -5 and u[j] is 8, not -2.
    const double alpha = a[j * m + j] > 0.0 ? -norm : norm;
    std::vector<double> u(n, 0.0);
    for (std::size_t i = j; i < n; ++i) u[i] = a[i * m + j];
    u[j] -= alpha;
    double uu = 0.0;
    for (std::size_t i = j; i < n; ++i) uu += u[i] * u[i];
    if (!(uu > 0.0)) continue;
    // Applies the reflection, a column less 2(u·a)/(u·u) times u. Columns left of j are skipped
    // because they are already zero in these rows.
    for (std::size_t k = j; k < m; ++k) {
      double s = 0.0;
      for (std::size_t i = j; i < n; ++i) s += u[i] * a[i * m + k];
      s = 2.0 * s / uu;
      for (std::size_t i = j; i < n; ++i) a[i * m + k] -= s * u[i];
    }
    // The right side gets the same reflection; without it the triangle and `b` would belong to
    // different equations.
    double s = 0.0;
    for (std::size_t i = j; i < n; ++i) s += u[i] * b[i];
    s = 2.0 * s / uu;
    for (std::size_t i = j; i < n; ++i) b[i] -= s * u[i];
  }
  // Coefficients above the degree stay zero, so polynomial() can run over all six places whatever
  // the degree.
  c.fill(0.0);
  // Back substitution from the highest power down: each coefficient needs those after it. A zero
  // or NaN on the diagonal means that the points do not determine the polynomial.
  for (std::size_t j = m; j-- > 0;) {
    double s = b[j];
    for (std::size_t k = j + 1; k < m; ++k) s -= a[j * m + k] * c[k];
    if (!(std::fabs(a[j * m + j]) > 0.0)) return false;
    c[j] = s / a[j * m + j];
  }
  return true;
}

// Horner's scheme, from the highest coefficient down: 1 + 2t + 3t² is worked out as (3t + 2)t + 1.
double polynomial(const std::array<double, 6>& c, double t) {
  double v = 0.0;
  for (std::size_t k = c.size(); k-- > 0;) v = v * t + c[k];
  return v;
}

/// A curve holds when it meets every station within this fraction of its quantity's size.
constexpr double kStationMiss = 1e-9;

}  // namespace

// Sets up the two closed forms independently: one may hold while the other falls back. An early
// return leaves both flags false, so the values are interpolated. The element is kept by reference
// and must outlive this object.
MemberCurves::MemberCurves(const Results& res, const ElementResult& e, const Magnitudes& sizes,
                           bool deflection)
    : e_(e) {
  if (e.stations.empty() || !(e.length > 0.0)) return;
  const bool beams = res.beams();
  // A beam end has three forces, N, V and M, and a truss end two. A list of any other length
  // leaves statics_ false, which also keeps the indices below within it.
  const std::size_t per_end = beams ? 3 : 2;
  if (e.end_forces_local.size() == 2 * per_end) {
    st_.L = e.length;
    st_.nA = e.end_forces_local[0];
    if (beams) {
      st_.vA = e.end_forces_local[1];
      st_.mA = e.end_forces_local[2];
      // The distributed load comes in a global and a local part; the member's cosine and sine let
      // member_load bring them together into the end values along and across the member.
      const MemberLoad w = member_load(e.load.global.data(), e.load.local.data(), e.cos, e.sin);
      st_.pa = w.pa;
      st_.pb = w.pb;
      st_.qa = w.qa;
      st_.qb = w.qb;
    }
    // Starts as true and is narrowed by every station, so one miss in N, V or M drops the closed
    // form for all three. For a truss only N is compared.
    statics_ = true;
    for (const Station& s : e.stations) {
      const InternalForces f = st_.at(s.x);
      // The miss is measured against the size of the quantity and not the station's own value,
      // which may be zero: with a force size of 1000 it may be at most 1e-6. A NaN fails the
      // comparison and so drops the closed form.
      statics_ = statics_ && std::fabs(f.N - s.N) <= kStationMiss * sizes.force &&
                 (!beams || (std::fabs(f.V - s.V) <= kStationMiss * sizes.force &&
                             std::fabs(f.M - s.M) <= kStationMiss * sizes.moment));
    }
  }
  // Six coefficients need six stations; with fewer the deflection is interpolated.
  if (deflection && beams && e.stations.size() >= 6) {
    std::vector<double> t, v;
    for (const Station& s : e.stations) {
      // Maps x from 0..L to -1..1, so a quarter of the length gives -0.5. No power of t then
      // exceeds 1 in size, which keeps the fit accurate for long and short members alike.
      // deflection() must use the same mapping.
      t.push_back(2.0 * s.x / e.length - 1.0);
      v.push_back(s.deflection);
    }
    fitted_ = fit(t, v, 5, c_);
    // A least-squares fit always gives some curve, so it is tested at the stations before it is
    // used; the loop ends at the first miss.
    for (std::size_t i = 0; fitted_ && i < t.size(); ++i) {
      fitted_ = std::fabs(polynomial(c_, t[i]) - v[i]) <= kStationMiss * sizes.displacement;
    }
  }
}

double MemberCurves::interpolated(const DrawPoint& p, int what) const {
  const std::vector<Station>& s = e_.stations;
  if (s.empty()) return 0.0;
  // p.from must be an index of this member's stations, as drawing_points makes it; only an empty
  // list is caught.
  const double here = of(s[p.from], what);
  // At a station its own value is returned without arithmetic, and the last station has no next
  // one to go towards. Between stations of 10 and 20 a t of 0.25 gives 12.5.
  if (p.t == 0.0 || p.from + 1 >= s.size()) return here;
  return here + p.t * (of(s[p.from + 1], what) - here);
}

double MemberCurves::value(Diagram d, const DrawPoint& p) const {
  // The closed form knows only x and gives one value there. Where two stations at one x differ by
  // a jump, the check in the constructor has failed, and p.from tells the two sides apart in the
  // interpolation.
  if (!statics_) return interpolated(p, static_cast<int>(d));
  const InternalForces f = st_.at(p.x);
  return d == Diagram::N ? f.N : d == Diagram::V ? f.V : f.M;
}

double MemberCurves::deflection(const DrawPoint& p) const {
  if (!fitted_) return interpolated(p, 3);
  // The same mapping to -1..1 as in the fit. The length is above zero here, since the constructor
  // returns before fitting otherwise.
  return polynomial(c_, 2.0 * p.x / e_.length - 1.0);
}

std::vector<DrawPoint> drawing_points(const Results& res, const ElementResult& e,
                                      double page_length) {
  std::vector<DrawPoint> out;
  const std::vector<Station>& s = e.stations;
  // Points between stations are added only for beams with a length both in the model and on the
  // page, which also guards the division in the next line.
  const bool between = res.beams() && e.length > 0.0 && page_length > 0.0;
  // The step is in the model's units: a member 8 long drawn over 192 page units gets 24 / 192 =
  // 0.125.
  const double step = between ? 3.0 * e.length / page_length : 0.0;  // 3 page units
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The station goes in with t = 0, so its listed position is kept and a line through the points
    // passes every station.
    out.push_back({s[i].x, i, 0.0});
    if (!between || i + 1 == s.size()) continue;
    const double x0 = s[i].x, x1 = s[i + 1].x;
    // At most 400 points between two stations; none where the numbers are not finite.
    const double wanted = std::ceil((x1 - x0) / step) - 1.0;
    // With a step of 0.125, a gap of 1 needs 8 pieces and so 7 extra points. Two stations at one x
    // give -1 and so none, which keeps a jump upright. A NaN fails both comparisons and also gives
    // none.
    const int extra = wanted >= 400.0 ? 400 : wanted >= 1.0 ? static_cast<int>(wanted) : 0;
    for (int k = 1; k <= extra; ++k) {
      // Dividing by extra + 1 keeps t strictly between 0 and 1, so no station is repeated: three
      // extra points lie at 0.25, 0.5 and 0.75.
      const double t = static_cast<double>(k) / (extra + 1);
      out.push_back({x0 + (x1 - x0) * t, i, t});
    }
  }
  return out;
}

}  // namespace corvane::plot

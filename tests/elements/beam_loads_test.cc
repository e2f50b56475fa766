// The distributed loads of a beam: the fixed-end forces hold the element in equilibrium under
// its load, a uniform load gives the clamped-beam end forces qL/2 and qL²/12, and both
// conversions give the consistent nodal loads of the same load, integrated numerically.
#include "elements/beam_loads.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "model_builder.h"

namespace corvane::testing {
namespace {

// Members from node A to node B in every quadrant, the axis-parallel ones included.
const std::vector<std::array<double, 4>> kMembers = {
    {0, 0, 4, 0}, {0, 0, 0, 3}, {4, 0, 0, 3}, {0, 0, 3, -4}, {1, 1, -2, -3}, {0, 5, 0, 0}};

// A model of one beam element on the member (XA, YA, XB, YB).
void one_beam(Model& m, const std::array<double, 4>& ab) {
  define_frame(m, "B2D_LIN", {{ab[0], ab[1]}, {ab[2], ab[3]}}, {{1, 2, 1}}, {{1.0, 1.0}});
}

// The fixed-end forces in EQVLOAD row 1.
std::array<double, 6> row(const Model& m) {
  std::array<double, 6> f{};
  for (int j = 1; j <= 6; ++j) f[j - 1] = m.case1().EQVLOAD(1, j);
  return f;
}

// The resultant of a distributed load (X, Y and its moment about node A) from the closed
// forms of a trapezoid: intensity a at A and b at B over length l has the resultant
// l(a + b)/2, and the moment of that about A is l²(a + 2b)/6.
struct Resultant {
  double x, y, moment;
};

Resultant of_local(double l, double c, double s, double pa, double qa, double pb, double qb) {
  const double n = l * (pa + pb) / 2.0, q = l * (qa + qb) / 2.0;
  // The axial share acts along the axis through A; a force q along local y (−sinΦ, cosΦ) at
  // distance x along the axis turns about A by x·q.
  return {c * n - s * q, s * n + c * q, l * l * (qa + 2.0 * qb) / 6.0};
}

Resultant of_global(double l, double c, double s, double pa, double qa, double pb, double qb) {
  // X per unit of the projection on Y (length l·|sinΦ|), Y per unit of that on X; a force
  // (fx, fy) at distance x along the axis turns about A by x·(cosΦ·fy − sinΦ·fx).
  const double ly = l * std::fabs(s), lx = l * std::fabs(c);
  return {ly * (pa + pb) / 2.0, lx * (qa + qb) / 2.0,
          c * lx * l * (qa + 2.0 * qb) / 6.0 - s * ly * l * (pa + 2.0 * pb) / 6.0};
}

// End forces and load together: no resultant force, no moment about node A.
void expect_balanced(const std::array<double, 6>& f, const Resultant& load, double dx,
                     double dy) {
  const double scale = 1.0 + std::fabs(load.x) + std::fabs(load.y) + std::fabs(load.moment);
  EXPECT_NEAR(0.0, f[0] + f[3] + load.x, 1e-12 * scale);
  EXPECT_NEAR(0.0, f[1] + f[4] + load.y, 1e-12 * scale);
  EXPECT_NEAR(0.0, f[2] + f[5] + dx * f[4] - dy * f[3] + load.moment, 1e-12 * scale);
}

TEST(BeamLoads, FixedEndForcesHoldTheElementInEquilibrium) {
  const std::vector<std::array<double, 4>> loads = {
      {0, -2, 0, -2}, {3, 0, 3, 0}, {1, 2, 3, 4}, {-5, 0.5, 2, -1.5}, {0, 0, 0, 7}};
  for (const auto& ab : kMembers) {
    const double dx = ab[2] - ab[0], dy = ab[3] - ab[1];
    const double l = std::sqrt(dx * dx + dy * dy), c = dx / l, s = dy / l;
    for (const auto& w : loads) {
      SCOPED_TRACE(::testing::Message() << "member " << dx << "," << dy << " load " << w[0]
                                      << " " << w[1] << " " << w[2] << " " << w[3]);
      Model g;
      one_beam(g, ab);
      put_eqv_gbl(g, g.case1(), 1, w[0], w[1], w[2], w[3]);
      expect_balanced(row(g), of_global(l, c, s, w[0], w[1], w[2], w[3]), dx, dy);
      Model k;
      one_beam(k, ab);
      put_eqv_lcl(k, k.case1(), 1, w[0], w[1], w[2], w[3]);
      expect_balanced(row(k), of_local(l, c, s, w[0], w[1], w[2], w[3]), dx, dy);
    }
  }
}

TEST(BeamLoads, UniformLoadGivesTheClampedBeamEndForces) {
  // A horizontal span of 6 under a downward load of 2 in global Y: each end carries 6 up,
  // the end moments are ±qL²/12 = ±6, the one at A counter-clockwise.
  Model g;
  one_beam(g, {0, 0, 6, 0});
  put_eqv_gbl(g, g.case1(), 1, 0.0, -2.0, 0.0, -2.0);
  const std::array<double, 6> want = {0.0, 6.0, 6.0, 0.0, 6.0, -6.0};
  for (int j = 0; j < 6; ++j) EXPECT_DOUBLE_EQ(want[j], row(g)[j]) << j;

  // Across any member in member axes: qL/2 against local y and ∓qL²/12; along it pL/2 each.
  for (const auto& ab : kMembers) {
    const double dx = ab[2] - ab[0], dy = ab[3] - ab[1];
    const double l = std::sqrt(dx * dx + dy * dy), c = dx / l, s = dy / l;
    Model k;
    one_beam(k, ab);
    put_eqv_lcl(k, k.case1(), 1, 4.0, 1.5, 4.0, 1.5);
    const std::array<double, 6> f = row(k);
    for (int end : {0, 3}) {
      EXPECT_NEAR(-4.0 * l / 2.0, c * f[end] + s * f[end + 1], 1e-12) << end;   // along
      EXPECT_NEAR(-1.5 * l / 2.0, -s * f[end] + c * f[end + 1], 1e-12) << end;  // across
    }
    EXPECT_NEAR(-1.5 * l * l / 12.0, f[2], 1e-12);
    EXPECT_NEAR(1.5 * l * l / 12.0, f[5], 1e-12);
  }
}

TEST(BeamLoads, FixedEndForcesAreThoseOfTheLoadInEitherAxes) {
  // A linearly varying global load PA, QA → PB, QB on a member held at both ends. Its force
  // per unit member length at ξ = x/L is f = (P(ξ)·|dy|/L, Q(ξ)·|dx|/L). The fixed-end forces
  // are the negated consistent nodal loads: ∫ f·x̂ against the bar's linear shapes and ∫ f·ŷ
  // against the beam's cubic shapes, by three-point Gauss (exact for these quartics). The
  // same load resolved into member axes (pa, qa, pb, qb) must give the same forces.
  const double PA = 1.5, QA = -2.0, PB = -0.5, QB = 3.0;
  const int dirs[][2] = {{3, 4}, {-4, 3}, {-3, -4}, {4, -3}, {6, 0}, {0, -2}, {-1, 7}};
  const double gx[3] = {0.5 - std::sqrt(0.15), 0.5, 0.5 + std::sqrt(0.15)};
  const double gw[3] = {5.0 / 18.0, 8.0 / 18.0, 5.0 / 18.0};
  for (const auto& d : dirs) {
    SCOPED_TRACE(::testing::Message() << "member (" << d[0] << ", " << d[1] << ")");
    const double L = std::hypot(d[0], d[1]), c = d[0] / L, s = d[1] / L;
    auto resolved = [&](double xi) {  // f·x̂ and f·ŷ at ξ
      const double fx = (PA + (PB - PA) * xi) * std::fabs(d[1]) / L;
      const double fy = (QA + (QB - QA) * xi) * std::fabs(d[0]) / L;
      return std::pair<double, double>{fx * c + fy * s, -fx * s + fy * c};
    };
    double n[6] = {0, 0, 0, 0, 0, 0};  // consistent loads: axial, transverse, moment at A, B
    for (int g = 0; g < 3; ++g) {
      const double xi = gx[g], w = gw[g] * L;
      const auto [p, q] = resolved(xi);
      n[0] += w * p * (1 - xi);
      n[1] += w * q * (1 - 3 * xi * xi + 2 * xi * xi * xi);
      n[2] += w * q * L * (xi - 2 * xi * xi + xi * xi * xi);
      n[3] += w * p * xi;
      n[4] += w * q * (3 * xi * xi - 2 * xi * xi * xi);
      n[5] += w * q * L * (xi * xi * xi - xi * xi);
    }
    const double want[6] = {-(c * n[0] - s * n[1]), -(s * n[0] + c * n[1]), -n[2],
                            -(c * n[3] - s * n[4]), -(s * n[3] + c * n[4]), -n[5]};
    Model g, l;
    one_beam(g, {0, 0, double(d[0]), double(d[1])});
    one_beam(l, {0, 0, double(d[0]), double(d[1])});
    put_eqv_gbl(g, g.case1(), 1, PA, QA, PB, QB);
    const auto [pa, qa] = resolved(0.0);
    const auto [pb, qb] = resolved(1.0);
    put_eqv_lcl(l, l.case1(), 1, pa, qa, pb, qb);
    // member_load, which the deflection curves use, resolves the load the same way.
    g.case1().GBLLOAD(1, 1) = PA; g.case1().GBLLOAD(1, 2) = QA; g.case1().GBLLOAD(1, 3) = PB; g.case1().GBLLOAD(1, 4) = QB;
    const MemberLoad w = member_load(g.case1(), 1, member_axes(g, 1, 2));
    EXPECT_NEAR(pa, w.pa, 1e-14);
    EXPECT_NEAR(qa, w.qa, 1e-14);
    EXPECT_NEAR(pb, w.pb, 1e-14);
    EXPECT_NEAR(qb, w.qb, 1e-14);
    for (int j = 1; j <= 6; ++j) {
      EXPECT_NEAR(g.case1().EQVLOAD(1, j), want[j - 1], 1e-12) << "GBL " << j;
      EXPECT_NEAR(l.case1().EQVLOAD(1, j), want[j - 1], 1e-12) << "LCL " << j;
    }
  }
}

TEST(BeamLoads, MemberOfLengthZeroGetsNoForces) {
  Model m;
  one_beam(m, {2, 2, 2, 2});
  put_eqv_gbl(m, m.case1(), 1, 1, 1, 1, 1);
  put_eqv_lcl(m, m.case1(), 1, 1, 1, 1, 1);
  for (int j = 0; j < 6; ++j) EXPECT_EQ(0.0, row(m)[j]) << j;
}

}  // namespace
}  // namespace corvane::testing

// Point and partial loads on a beam member and end releases, against the published closed
// forms of clamped and propped beams and against the statics and shape of the member.
#include "elements/span_loads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "elements/end_releases.h"

namespace corvane::testing {
namespace {

constexpr double kL = 6.0, kEI = 2.0e4, kEA = 5.0e5;

SpanLoad point(double a, double fx, double fy, double m) {
  SpanLoad w;
  w.a = w.b = a;
  w.fx = fx;
  w.fy = fy;
  w.m = m;
  return w;
}

SpanLoad partial(double a, double b, double pa, double qa, double pb, double qb) {
  SpanLoad w;
  w.point = false;
  w.a = a;
  w.b = b;
  w.pa = pa;
  w.qa = qa;
  w.pb = pb;
  w.qb = qb;
  return w;
}

std::vector<double> fixed_end(const SpanLoad& w, double L = kL) {
  std::vector<double> f(6, 0.0);
  add_span_fixed_end_forces(w, L, f.data());
  return f;
}

TEST(SpanLoads, PointForceOnAClampedBeamGivesThePublishedEndForces) {
  // A transverse force P at a from A: end moments P·a·b²/L² and P·a²·b/L², end shears
  // P·b²·(3a + b)/L³ and P·a²·(a + 3b)/L³; an axial force splits as b/L and a/L.
  for (const double a : {0.0, 1.5, 3.0, 4.2, kL}) {
    SCOPED_TRACE(a);
    const double P = -10.0, F = 7.0, b = kL - a, L2 = kL * kL, L3 = L2 * kL;
    const std::vector<double> f = fixed_end(point(a, F, P, 0.0));
    EXPECT_NEAR(f[0], -F * b / kL, 1e-12);
    EXPECT_NEAR(f[3], -F * a / kL, 1e-12);
    EXPECT_NEAR(f[1], -P * b * b * (3.0 * a + b) / L3, 1e-12);
    EXPECT_NEAR(f[4], -P * a * a * (a + 3.0 * b) / L3, 1e-12);
    EXPECT_NEAR(f[2], -P * a * b * b / L2, 1e-12);
    EXPECT_NEAR(f[5], P * a * a * b / L2, 1e-12);
  }
}

TEST(SpanLoads, PointMomentOnAClampedBeamGivesThePublishedEndForces) {
  // A couple M0 at a: end moments M0·b·(2a − b)/L² and M0·a·(2b − a)/L², shears ±6·M0·a·b/L³;
  // at midspan each end takes M0/4.
  const double M0 = 12.0, a = 2.0, b = kL - a, L2 = kL * kL;
  const std::vector<double> f = fixed_end(point(a, 0.0, 0.0, M0));
  EXPECT_NEAR(f[2], M0 * b * (2.0 * a - b) / L2, 1e-12);
  EXPECT_NEAR(f[5], M0 * a * (2.0 * b - a) / L2, 1e-12);
  EXPECT_NEAR(f[1], 6.0 * M0 * a * b / (L2 * kL), 1e-12);
  EXPECT_NEAR(f[4], -6.0 * M0 * a * b / (L2 * kL), 1e-12);
  const std::vector<double> mid = fixed_end(point(kL / 2.0, 0.0, 0.0, M0));
  EXPECT_NEAR(mid[2], M0 / 4.0, 1e-12);
  EXPECT_NEAR(mid[5], M0 / 4.0, 1e-12);
}

TEST(SpanLoads, PartialUniformLoadGivesThePublishedEndMoments) {
  // A uniform w from a to b on a clamped beam: MA = w/(12L²)·[(L−a)³(L+3a) − (L−b)³(L+3b)],
  // MB the mirror, and the whole span wL²/12; a triangle over the whole span wL²/30, wL²/20.
  const double w = -3.0;
  const double a = 1.0, b = 4.5, L2 = kL * kL;
  const auto cube = [](double v) { return v * v * v; };
  const std::vector<double> f = fixed_end(partial(a, b, 0.0, w, 0.0, w));
  const double MA = w / (12.0 * L2) *
                    (cube(kL - a) * (kL + 3.0 * a) - cube(kL - b) * (kL + 3.0 * b));
  // Measured from B the load lies from L − b to L − a.
  const double a2 = kL - b, b2 = kL - a;
  const double MB = w / (12.0 * L2) *
                    (cube(kL - a2) * (kL + 3.0 * a2) - cube(kL - b2) * (kL + 3.0 * b2));
  EXPECT_NEAR(f[2], -MA, 1e-12);
  EXPECT_NEAR(f[5], MB, 1e-12);
  EXPECT_NEAR(f[1] + f[4], -w * (b - a), 1e-12);

  const std::vector<double> whole = fixed_end(partial(0.0, kL, 0.0, w, 0.0, w));
  EXPECT_NEAR(whole[2], -w * L2 / 12.0, 1e-12);
  const std::vector<double> tri = fixed_end(partial(0.0, kL, 0.0, 0.0, 0.0, w));
  EXPECT_NEAR(tri[2], -w * L2 / 30.0, 1e-12);
  EXPECT_NEAR(tri[5], w * L2 / 20.0, 1e-12);
  EXPECT_NEAR(tri[1], -3.0 * w * kL / 20.0, 1e-12);
}

// Loads in every form, for the statics and shape checks below.
const std::vector<SpanLoad> kLoads = {
    point(2.0, 5.0, -8.0, 0.0), point(0.0, 1.0, -4.0, 3.0), point(kL, -2.0, 6.0, -5.0),
    point(3.5, 0.0, 0.0, 9.0), partial(1.0, 4.0, 2.0, -3.0, -1.0, 5.0),
    partial(0.0, kL, 1.0, 2.0, 3.0, -4.0), partial(2.5, 2.75, 0.0, -7.0, 0.0, -7.0)};

TEST(SpanLoads, FixedEndForcesHoldTheMemberAndItsStaticsCloseAtB) {
  for (std::size_t i = 0; i < kLoads.size(); ++i) {
    SCOPED_TRACE(i);
    const SpanLoad& w = kLoads[i];
    const std::vector<double> f = fixed_end(w);
    // Cut just past B: the end forces at A and the whole load meet those at B.
    double N = -f[0], V = f[1], M = -f[2] + f[1] * kL;
    add_span_internal_forces(w, kL, true, N, V, M);
    EXPECT_NEAR(N, f[3], 1e-11);
    EXPECT_NEAR(V, -f[4], 1e-11);
    EXPECT_NEAR(M, f[5], 1e-11);
  }
}

TEST(SpanLoads, ClampedShapeMeetsTheClampAtBAndTheCentralLoadDeflection) {
  for (std::size_t i = 0; i < kLoads.size(); ++i) {
    SCOPED_TRACE(i);
    double u = 0.0, v = 0.0, u1 = 0.0, v1 = 0.0;
    add_span_clamped_shape(kLoads[i], kL, kEA, kEI, kL, u, v);
    add_span_clamped_shape(kLoads[i], kL, kEA, kEI, kL - 1e-6, u1, v1);
    EXPECT_NEAR(u, 0.0, 1e-14);
    EXPECT_NEAR(v, 0.0, 1e-13);
    EXPECT_NEAR((v - v1) / 1e-6, 0.0, 1e-9);  // the slope at B is zero too
  }
  // PL³/(192·EI) under a central force; the uniform load's wL⁴/(384·EI).
  double u = 0.0, v = 0.0;
  add_span_clamped_shape(point(kL / 2.0, 0.0, -10.0, 0.0), kL, kEA, kEI, kL / 2.0, u, v);
  EXPECT_NEAR(v, -10.0 * kL * kL * kL / (192.0 * kEI), 1e-14);
  v = 0.0;
  add_span_clamped_shape(partial(0.0, kL, 0.0, -2.0, 0.0, -2.0), kL, kEA, kEI, kL / 2.0, u, v);
  EXPECT_NEAR(v, -2.0 * kL * kL * kL * kL / (384.0 * kEI), 1e-14);
}

TEST(SpanLoads, PointLoadStepsTheShearAndTheMomentAtItsPoint) {
  const SpanLoad w = point(2.0, 0.0, -8.0, 3.0);
  double N0 = 0, V0 = 0, M0 = 0, N1 = 0, V1 = 0, M1 = 0;
  add_span_internal_forces(w, 2.0, false, N0, V0, M0);
  add_span_internal_forces(w, 2.0, true, N1, V1, M1);
  EXPECT_EQ(V0, 0.0);
  EXPECT_EQ(V1, -8.0);
  EXPECT_EQ(M1 - M0, -3.0);
}

TEST(EndReleases, PinnedEndGivesThePropppedCantileverStiffnessAndLoads) {
  double k[6][6], f[6] = {};
  member_stiffness(kEA, kEI, kL, k);
  const double q = -2.0;
  add_span_fixed_end_forces(partial(0.0, kL, 0.0, q, 0.0, q), kL, f);
  double k0[6][6], f0[6];
  for (int i = 0; i < 6; ++i) {
    f0[i] = f[i];
    for (int j = 0; j < 6; ++j) k0[i][j] = k[i][j];
  }
  Releases pin;
  pin.r[2] = true;  // M at A
  condense(k, f, pin);
  // Pinned at A, clamped at B: 3EI/L at B, 3EI/L³ across, no moment at A.
  EXPECT_NEAR(k[5][5], 3.0 * kEI / kL, 1e-9);
  EXPECT_NEAR(k[4][4], 3.0 * kEI / (kL * kL * kL), 1e-12);
  EXPECT_NEAR(k[4][5], -3.0 * kEI / (kL * kL), 1e-10);
  EXPECT_NEAR(k[0][0], kEA / kL, 1e-9);
  for (int j = 0; j < 6; ++j) EXPECT_EQ(k[2][j], 0.0);
  // Uniform load: 3qL/8 at the pin, 5qL/8 and qL²/8 at the clamp.
  EXPECT_EQ(f[2], 0.0);
  EXPECT_NEAR(f[1], -3.0 * q * kL / 8.0, 1e-12);
  EXPECT_NEAR(f[4], -5.0 * q * kL / 8.0, 1e-12);
  EXPECT_NEAR(f[5], q * kL * kL / 8.0, 1e-12);
  // With both nodes held, the pin turns by qL³/(48·EI).
  double u[6] = {};
  recover_released(k0, f0, pin, u);
  EXPECT_NEAR(u[2], q * kL * kL * kL / (48.0 * kEI), 1e-15);
}

TEST(EndReleases, BothMomentsReleasedLeaveABar) {
  double k[6][6], f[6] = {};
  member_stiffness(kEA, kEI, kL, k);
  Releases pins;
  pins.r[2] = pins.r[5] = true;
  condense(k, f, pins);
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      const bool axial = (i == 0 || i == 3) && (j == 0 || j == 3);
      EXPECT_NEAR(k[i][j], axial ? (i == j ? kEA / kL : -kEA / kL) : 0.0, 1e-9) << i << j;
    }
  }
}

TEST(EndReleases, MechanismsOfAMember) {
  struct Case {
    const char* r;  // nA vA mA nB vB mB
    bool mechanism;
  };
  for (const Case c : {Case{"100100", true}, Case{"010010", true}, Case{"011001", true},
                       Case{"001011", true}, Case{"001001", false}, Case{"011000", false},
                       Case{"010001", false}, Case{"110000", false}, Case{"000000", false}}) {
    Releases rel;
    for (int i = 0; i < 6; ++i) rel.r[i] = c.r[i] == '1';
    EXPECT_EQ(rel.mechanism(), c.mechanism) << c.r;
  }
}

TEST(EndReleases, GlobalMatrixOfATurnedMemberIsTheTurnedLocalOne) {
  // A member along +Y: its local x is global Y, local y is global −X.
  double k[6][6], K[6][6];
  member_stiffness(kEA, kEI, kL, k);
  member_matrix_to_global(0.0, 1.0, k, K);
  EXPECT_NEAR(K[1][1], kEA / kL, 1e-9);                             // Y: axial
  EXPECT_NEAR(K[0][0], 12.0 * kEI / (kL * kL * kL), 1e-9);          // X: across
  EXPECT_NEAR(K[0][2], -6.0 * kEI / (kL * kL), 1e-9);               // −y against θ
  EXPECT_NEAR(K[0][1], 0.0, 1e-9);
}

}  // namespace
}  // namespace corvane::testing

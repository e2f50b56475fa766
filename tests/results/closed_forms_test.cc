// Reactions and the N, V, M diagrams of the results against the closed forms of structural
// mechanics: simply supported, fixed and cantilever beams, a portal frame in sway, a truss, a
// sloping member under global loads in both axes and a hinge made of linked slots.
#include <gtest/gtest.h>

#include <cmath>

#include "solved_model.h"

namespace corvane::testing {
namespace {

// Relative agreement to `tol` of the larger of |want| and `scale`.
#define EXPECT_CLOSE(want, got, scale)                                              \
  EXPECT_NEAR(want, got, 1e-9 * std::fmax(std::fabs(want), scale)) << #got

const std::string kBeamSection = "TYP= 1 : 1.0E8  2.0E4\n";

// One beam member of span 6 from (0, 0), pinned at A and on a roller at B, under `load`.
std::string simply_supported_span_6(const std::string& load) {
  return model_file("B2D_LIN", 2, 1, 1, "NODE= 1 : 0 0\nNODE= 2 : 6 0\n", "ELE= 1 : 1 2 : 1\n",
                    kBeamSection, "NODE= 1 : 001\nNODE= 2 : 101\n", load);
}

TEST(ClosedForms, SimplySupportedBeamUnderUniformLoad) {
  // Span 6, q = 10 downward, pinned at A and on a roller at B.
  const double L = 6.0, q = 10.0, EI = 2.0E4;
  SolvedModel r(simply_supported_span_6("ELE= 1 LCL : 0 -10 0 -10\n"));
  EXPECT_CLOSE(0.0, r.reaction(1, 1), q * L);
  EXPECT_CLOSE(q * L / 2, r.reaction(1, 2), 0.0);
  EXPECT_CLOSE(q * L / 2, r.reaction(2, 2), 0.0);
  EXPECT_TRUE(std::isnan(r.reaction(1, 3)) && std::isnan(r.reaction(2, 1)));  // free slots

  const MemberResult& m = r.member(1);
  EXPECT_EQ(11u, m.stations.size());  // V changes sign at a grid station: no extra one
  EXPECT_CLOSE(q * L * L / 8, r.station(1, 3.0).M, 0.0);
  EXPECT_CLOSE(q * L * L / 8, m.M.max, 0.0);
  EXPECT_CLOSE(3.0, m.M.at_max, L);
  EXPECT_CLOSE(0.0, m.M.min, q * L * L);  // both ends
  EXPECT_CLOSE(q * L / 2, m.V.max, 0.0);
  EXPECT_CLOSE(0.0, m.V.at_max, L);
  EXPECT_CLOSE(-q * L / 2, m.V.min, 0.0);
  EXPECT_CLOSE(L, m.V.at_min, L);
  // M(x) = q·x·(L − x)/2 at every station, and V its slope.
  for (const Station& s : m.stations) {
    EXPECT_CLOSE(q * s.x * (L - s.x) / 2, s.M, q * L * L);
    EXPECT_CLOSE(q * (L / 2 - s.x), s.V, q * L);
    EXPECT_CLOSE(0.0, s.N, q * L);
  }
  // The largest sag is 5qL⁴/(384EI) at midspan, below the chord (towards −y).
  EXPECT_CLOSE(-5 * q * L * L * L * L / (384 * EI), m.deflection.min, 0.0);
  EXPECT_NEAR(3.0, m.deflection.at_min, 1e-6);
  EXPECT_LT(r.eq.relative, 1e-12);
  EXPECT_LT(r.worst_closure(), 1e-12);
}

TEST(ClosedForms, SimplySupportedBeamUnderTriangularLoad) {
  // The load rises from 0 at A to q0 = 12 at B: reactions q0L/6 and q0L/3, and the largest
  // moment q0L²/(9√3) where V changes sign, at L/√3 from A: not a grid station.
  const double L = 6.0, q0 = 12.0;
  SolvedModel r(simply_supported_span_6("ELE= 1 LCL : 0 0 0 -12\n"));
  EXPECT_CLOSE(q0 * L / 6, r.reaction(1, 2), 0.0);
  EXPECT_CLOSE(q0 * L / 3, r.reaction(2, 2), 0.0);
  const MemberResult& m = r.member(1);
  ASSERT_EQ(12u, m.stations.size());
  const double x0 = L / std::sqrt(3.0);
  EXPECT_CLOSE(x0, m.stations[6].x, L);  // between the grid stations 3.0 and 3.6
  EXPECT_CLOSE(0.0, m.stations[6].V, q0 * L);
  EXPECT_CLOSE(q0 * L * L / (9 * std::sqrt(3.0)), m.M.max, 0.0);
  EXPECT_CLOSE(x0, m.M.at_max, L);
  for (const Station& s : m.stations) {
    EXPECT_CLOSE(q0 * s.x * (L * L - s.x * s.x) / (6 * L), s.M, q0 * L * L);
  }
}

TEST(ClosedForms, FixedFixedBeamUnderUniformLoad) {
  // Span 6 as two members, fixed at both ends: end moments qL²/12 hogging, qL²/24 sagging at
  // midspan, support moments counter-clockwise at A and clockwise at B.
  const double L = 6.0, q = 10.0;
  SolvedModel r(model_file("B2D_LIN", 3, 2, 1, "NODE= 1 : 0 0\nNODE= 2 : 3 0\nNODE= 3 : 6 0\n",
                           "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\n", kBeamSection,
                           "NODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : 000\n",
                           "ELE= 1 GBL : 0 -10 0 -10\nELE= 2 GBL : 0 -10 0 -10\n"));
  EXPECT_CLOSE(q * L / 2, r.reaction(1, 2), 0.0);
  EXPECT_CLOSE(q * L * L / 12, r.reaction(1, 3), 0.0);
  EXPECT_CLOSE(-q * L * L / 12, r.reaction(3, 3), 0.0);
  EXPECT_CLOSE(-q * L * L / 12, r.station(1, 0.0).M, 0.0);
  EXPECT_CLOSE(q * L * L / 24, r.station(1, 3.0).M, 0.0);
  EXPECT_CLOSE(q * L * L / 24, r.station(2, 0.0).M, 0.0);
  EXPECT_CLOSE(-q * L * L / 12, r.station(2, 3.0).M, 0.0);
  EXPECT_CLOSE(q * L * L / 24, r.member(1).M.max, 0.0);
  EXPECT_CLOSE(3.0, r.member(1).M.at_max, L);
}

TEST(ClosedForms, CantileverWithTipLoadAndMoment) {
  // Length 4, fixed at A; at the tip 5 downward and a counter-clockwise moment 8:
  // M(x) = −P·(L − x) + M0, V = P, wall moment PL − M0. A load the input puts on the fixed
  // slot (7 upward) goes straight into the support.
  const double L = 4.0, P = 5.0, M0 = 8.0, EI = 2.0E4;
  SolvedModel r(model_file("B2D_LIN", 2, 1, 1, "NODE= 1 : 0 0\nNODE= 2 : 4 0\n",
                           "ELE= 1 : 1 2 : 1\n", kBeamSection, "NODE= 1 : 000\nNODE= 2 : 111\n",
                           "NODE= 2 : 2 : -5\nNODE= 2 : 3 : 8\nNODE= 1 : 2 : 7\n"));
  EXPECT_CLOSE(P - 7.0, r.reaction(1, 2), 0.0);
  EXPECT_CLOSE(P * L - M0, r.reaction(1, 3), 0.0);
  EXPECT_CLOSE(0.0, r.reaction(1, 1), P);
  for (const Station& s : r.member(1).stations) {
    EXPECT_CLOSE(-P * (L - s.x) + M0, s.M, P * L);
    EXPECT_CLOSE(P, s.V, 0.0);
  }
  EXPECT_CLOSE(-P * L * L * L / (3 * EI) + M0 * L * L / (2 * EI), r.displacement(2, 2), 0.0);
  EXPECT_CLOSE(-P * L * L / (2 * EI) + M0 * L / EI, r.displacement(2, 3), 0.0);
  EXPECT_LT(r.eq.relative, 1e-12);  // the load on the support is in the balance too
}

TEST(ClosedForms, PortalFrameInSway) {
  // Fixed bases, columns h = 4, beam L = 6, one EI, axial strains made negligible; H = 20 at
  // the top left. With k = h/L the base moments are (Hh/2)(1 + 3k)/(1 + 6k), the column top
  // moments (Hh/2)·3k/(1 + 6k), each base takes H/2, and the beam's shear 2·Mtop/L moves the
  // vertical reactions.
  const double h = 4.0, L = 6.0, H = 20.0, EI = 1.0E4, k = h / L;
  SolvedModel r(model_file("B2D_LIN", 4, 3, 1,
                           "NODE= 1 : 0 0\nNODE= 2 : 0 4\nNODE= 3 : 6 4\nNODE= 4 : 6 0\n",
                           "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\nELE= 3 : 4 3 : 1\n",
                           "TYP= 1 : 1.0E16 1.0E4\n",
                           "NODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : 111\nNODE= 4 : 000\n",
                           "NODE= 2 : 1 : 20\n"));
  const double base = H * h / 2 * (1 + 3 * k) / (1 + 6 * k);
  const double top = H * h / 2 * 3 * k / (1 + 6 * k);
  const double tol = 1e-7;
  for (int n : {1, 4}) {
    EXPECT_NEAR(-H / 2, r.reaction(n, 1), tol * H);
    EXPECT_NEAR(base, r.reaction(n, 3), tol * base);
  }
  EXPECT_NEAR(-2 * top / L, r.reaction(1, 2), tol * H);
  EXPECT_NEAR(2 * top / L, r.reaction(4, 2), tol * H);
  // The columns bend in double curvature: −base at the foot, +top at the head, V = H/2.
  for (int e : {1, 3}) {
    EXPECT_NEAR(-base, r.station(e, 0.0).M, tol * base);
    EXPECT_NEAR(top, r.station(e, h).M, tol * base);
    EXPECT_NEAR(H / 2, r.member(e).V.max, tol * H);
  }
  // The drift: H·h³·(2 + 3k) / (12·EI·(1 + 6k)).
  const double drift = H * h * h * h * (2 + 3 * k) / (12 * EI * (1 + 6 * k));
  EXPECT_NEAR(drift, r.displacement(2, 1), tol * drift);
}

TEST(ClosedForms, TrussBarForces) {
  // A triangle of span 4 and rise 1.5, pinned and on a roller, 12 down at the apex: each
  // diagonal carries 12/(2·0.6) = 10 in compression, the chord 10·0.8 = 8 in tension.
  SolvedModel r(model_file("T2D_LIN", 3, 3, 1, "NODE= 1 : 0 0\nNODE= 2 : 4 0\nNODE= 3 : 2 1.5\n",
                           "ELE= 1 : 1 2 : 1\nELE= 2 : 1 3 : 1\nELE= 3 : 3 2 : 1\n",
                           "TYP= 1 : 1.0E5 0\n", "NODE= 1 : 000\nNODE= 2 : 100\nNODE= 3 : 110\n",
                           "NODE= 3 : 2 : -12\n"));
  const double want[] = {8.0, -10.0, -10.0};
  for (int e = 1; e <= 3; ++e) {
    const MemberResult& m = r.member(e);
    ASSERT_EQ(2u, m.stations.size());
    for (const Station& s : m.stations) {
      EXPECT_CLOSE(want[e - 1], s.N, 0.0);
      EXPECT_EQ(0.0, s.V);
      EXPECT_EQ(0.0, s.M);
    }
    EXPECT_CLOSE(want[e - 1], m.N.max, 0.0);
  }
  EXPECT_CLOSE(6.0, r.reaction(1, 2), 0.0);
  EXPECT_CLOSE(6.0, r.reaction(2, 2), 0.0);
  EXPECT_CLOSE(0.0, r.reaction(1, 1), 12.0);
  EXPECT_TRUE(std::isnan(r.reaction(1, 3)));  // a truss has no moment slots
  EXPECT_LT(r.eq.relative, 1e-12);
}

TEST(ClosedForms, SlopingMemberUnderGlobalLoadsInBothAxes) {
  // A 3-4-5 member pinned at A, on a roller (Y only) at B. P = 2 along X per unit of its
  // height and Q = 3 down per unit of its plan, both uniform: 6 along X and 12 down in all.
  // Moments about A give the roller 8.25 up, so A takes 6 back along X and 3.75 up. Across
  // the member both loads are uniform: M at midspan is Q·4²/8 + P·(0.6·0.6)·5²/8 = 8.25.
  // Along the member 0.48 per unit length acts towards A: N runs from 2.55 to 4.95.
  SolvedModel r(model_file("B2D_LIN", 2, 1, 1, "NODE= 1 : 0 0\nNODE= 2 : 4 3\n",
                           "ELE= 1 : 1 2 : 1\n", kBeamSection, "NODE= 1 : 001\nNODE= 2 : 101\n",
                           "ELE= 1 GBL : 2 -3 2 -3\n"));
  EXPECT_CLOSE(-6.0, r.reaction(1, 1), 0.0);
  EXPECT_CLOSE(3.75, r.reaction(1, 2), 0.0);
  EXPECT_CLOSE(8.25, r.reaction(2, 2), 0.0);
  const MemberResult& m = r.member(1);
  EXPECT_CLOSE(8.25, r.station(1, 2.5).M, 0.0);
  EXPECT_CLOSE(8.25, m.M.max, 0.0);
  EXPECT_CLOSE(2.5, m.M.at_max, 5.0);
  EXPECT_CLOSE(2.55, r.station(1, 0.0).N, 0.0);
  EXPECT_CLOSE(4.95, r.station(1, 5.0).N, 0.0);
  EXPECT_CLOSE(4.95, m.N.max, 0.0);
  EXPECT_CLOSE(5.0, m.N.at_max, 5.0);
  EXPECT_LT(r.eq.relative, 1e-12);
  EXPECT_LT(r.worst_closure(), 1e-12);
}

TEST(ClosedForms, HingeOfLinkedSlotsCarriesNoMoment) {
  // A cantilever of 4 and a span of 3 meet at a hinge: two nodes at one point whose X and Y
  // are linked, each with a rotation of its own; 10 down per unit length on both. The span
  // hangs on the hinge with 15; the wall takes 10·4 + 15 = 55 and 10·4²/2 + 15·4 = 140.
  SolvedModel r(model_file("B2D_LIN", 4, 2, 1,
                           "NODE= 1 : 0 0\nNODE= 2 : 4 0\nNODE= 3 : 4 0\nNODE= 4 : 7 0\n",
                           "ELE= 1 : 1 2 : 1\nELE= 2 : 3 4 : 1\n", kBeamSection,
                           "NODE= 1 : 000\nNODE= 2 : AB1\nNODE= 3 : AB1\nNODE= 4 : 101\n",
                           "ELE= 1 LCL : 0 -10 0 -10\nELE= 2 LCL : 0 -10 0 -10\n"));
  EXPECT_CLOSE(0.0, r.station(1, 4.0).M, 140.0);
  EXPECT_CLOSE(0.0, r.station(2, 0.0).M, 140.0);
  EXPECT_CLOSE(55.0, r.reaction(1, 2), 0.0);
  EXPECT_CLOSE(140.0, r.reaction(1, 3), 0.0);
  EXPECT_CLOSE(15.0, r.reaction(4, 2), 0.0);
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(std::isnan(r.reaction(2, k)));  // linked: none
  EXPECT_CLOSE(-140.0, r.member(1).M.min, 0.0);
  EXPECT_CLOSE(10.0 * 9 / 8, r.member(2).M.max, 0.0);
  EXPECT_CLOSE(1.5, r.member(2).M.at_max, 3.0);
}

TEST(ClosedForms, ExtremesBetweenTheStations) {
  // Where an extreme lies between two stations, the results give the extreme, not the best
  // station. (1) A propped cantilever, fixed at A and on a roller at B, span L = 10, uniform
  // load q = 1 down, EI = 1e4: y(x) = −q·x²·(3L² − 5Lx + 2x²)/(48EI), largest at
  // x* = L·(15 − √33)/16 = 5.7847, y(x*) = −0.0054161, between the stations 5 and 6 (where
  // y(6) = −0.0054).
  {
    const double L = 10.0, q = 1.0, EI = 1.0E4;
    SolvedModel r(model_file("B2D_LIN", 2, 1, 1, "NODE= 1 : 0 0\nNODE= 2 : 10 0\n",
                             "ELE= 1 : 1 2 : 1\n", "TYP= 1 : 1.0E8 1.0E4\n",
                             "NODE= 1 : 000\nNODE= 2 : 101\n", "ELE= 1 LCL : 0 -1 0 -1\n"));
    ASSERT_EQ("", r.outcome);
    auto y = [&](double x) { return -q * x * x * (3 * L * L - 5 * L * x + 2 * x * x) / (48 * EI); };
    const double at = L * (15.0 - std::sqrt(33.0)) / 16.0;
    EXPECT_NEAR(5.7847, at, 1e-4);
    EXPECT_NEAR(-0.0054161, y(at), 1e-7);
    const Extreme& d = r.member(1).deflection;
    EXPECT_CLOSE(y(at), d.min, 0.0);
    EXPECT_NEAR(at, d.at_min, 1e-6);
    for (const Station& s : r.member(1).stations) {
      EXPECT_CLOSE(y(s.x), s.deflection, std::fabs(y(at)));
      EXPECT_LT(d.min, s.deflection - 1e-6) << "the extreme is a station's value at " << s.x;
    }
  }
  // (2) A cantilever fixed at A, span 10, loaded along and across its axis by intensities
  // falling linearly from 1 at A to −2 at B, which change sign at x = 10/3. From the free end,
  // N(x) = ∫ₓᴸ p = −5 − x + 0.15x² and V(x) = −∫ₓᴸ q = 5 + x − 0.15x²: N is least and V
  // largest at 10/3, −20/3 and 20/3, where the stations 3 and 4 give −6.65 and −6.6.
  {
    SolvedModel r(model_file("B2D_LIN", 2, 1, 1, "NODE= 1 : 0 0\nNODE= 2 : 10 0\n",
                             "ELE= 1 : 1 2 : 1\n", "TYP= 1 : 1.0E8 1.0E4\n",
                             "NODE= 1 : 000\nNODE= 2 : 111\n", "ELE= 1 LCL : 1 1 -2 -2\n"));
    ASSERT_EQ("", r.outcome);
    const MemberResult& m = r.member(1);
    for (const Station& s : m.stations) {
      EXPECT_CLOSE(-5.0 - s.x + 0.15 * s.x * s.x, s.N, 5.0);
      EXPECT_CLOSE(5.0 + s.x - 0.15 * s.x * s.x, s.V, 5.0);
    }
    EXPECT_CLOSE(-20.0 / 3.0, m.N.min, 0.0);
    EXPECT_CLOSE(10.0 / 3.0, m.N.at_min, 0.0);
    EXPECT_CLOSE(20.0 / 3.0, m.V.max, 0.0);
    EXPECT_CLOSE(10.0 / 3.0, m.V.at_max, 0.0);
    EXPECT_CLOSE(0.0, m.N.max, 5.0);  // both 0 at the free end
    EXPECT_CLOSE(0.0, m.V.min, 5.0);
  }
}

}  // namespace
}  // namespace corvane::testing

// Structures whose forces follow by hand: a three-hinged portal, a clamped beam guided at one
// end, clamped ends turned and settled, a beam on a rotational spring, an axial release.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "solved_model.h"

namespace corvane::testing {
namespace {

#define EXPECT_CLOSE(want, got, scale)                                              \
  EXPECT_NEAR(want, got, 1e-9 * std::fmax(std::fabs(want), scale)) << #got

const std::string kSection = "TYP= 1 : 1.0E8  2.0E4\n";
constexpr double kEI = 2.0E4;

std::string with_sections(const std::string& file, const std::string& sections) {
  const std::size_t q = file.rfind("(QUIT)");
  return file.substr(0, q) + sections + file.substr(q);
}

// One member from (0, 0) to (6, 0).
std::string span_6(const std::string& dof, const std::string& load, const std::string& more = "") {
  return with_sections(model_file("B2D_LIN", 2, 1, 1, "NODE= 1 : 0 0\nNODE= 2 : 6 0\n",
                                  "ELE= 1 : 1 2 : 1\n", kSection, dof, load),
                       more);
}

TEST(HandStatics, ThreeHingedPortal) {
  // Pinned bases 1 (0, 0) and 5 (8, 0), columns of h = 3, the beam in two halves with a
  // hinge at the crown 3 (4, 3) given as a moment release of the left half's end there.
  // Under H at the top left, moments about 1 give V5 = H·h/L, moments of the right part
  // about the crown give H5 = −L·V5/(2h) = −H/2; so each column takes half the sway.
  // Under w down on the whole beam, V = w·L/2 at each base and the thrust w·L²/(8h) inwards.
  const double L = 8.0, h = 3.0;
  const std::string file = model_file(
      "B2D_LIN", 5, 4, 1, "NODE= 1 : 0 0\nNODE= 2 : 0 3\nNODE= 3 : 4 3\nNODE= 4 : 8 3\nNODE= 5 : 8 0\n",
      "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\nELE= 3 : 3 4 : 1\nELE= 4 : 5 4 : 1\n", kSection,
      "NODE= 1 : 001\nNODE= 2 : 111\nNODE= 3 : 111\nNODE= 4 : 111\nNODE= 5 : 001\n", "@");
  const auto run = [&](const std::string& load) {
    std::string f = file;
    f.replace(f.find('@'), 1, load);
    return with_sections(f, "(RELEASE)\nELE= 2 : 000 001\nEND\n");
  };
  const double H = 10.0;
  SolvedModel sway(run("NODE= 2 : 1 : 10.0\n"));
  EXPECT_CLOSE(-H * h / L, sway.reaction(1, 2), H);
  EXPECT_CLOSE(H * h / L, sway.reaction(5, 2), H);
  EXPECT_CLOSE(-H / 2, sway.reaction(1, 1), H);
  EXPECT_CLOSE(-H / 2, sway.reaction(5, 1), H);
  EXPECT_CLOSE(0.0, sway.member(2).stations.back().M, H * L);
  EXPECT_CLOSE(H * h / 2, std::fabs(sway.station(1, h).M), H * L);
  EXPECT_CLOSE(H * h / 2, std::fabs(sway.station(4, h).M), H * L);
  const double w = 5.0;
  SolvedModel gravity(run("ELE= 2 GBL : 0 -5 0 -5\nELE= 3 GBL : 0 -5 0 -5\n"));
  EXPECT_CLOSE(w * L / 2, gravity.reaction(1, 2), w * L);
  EXPECT_CLOSE(w * L / 2, gravity.reaction(5, 2), w * L);
  EXPECT_CLOSE(w * L * L / (8 * h), gravity.reaction(1, 1), w * L);
  EXPECT_CLOSE(-w * L * L / (8 * h), gravity.reaction(5, 1), w * L);
  EXPECT_CLOSE(0.0, gravity.station(3, 0.0).M, w * L * L);
  for (const SolvedModel* r : {&sway, &gravity}) {
    EXPECT_LT(r->eq.relative, 1e-12);
    EXPECT_LT(r->worst_closure(), 1e-12);
  }
}

TEST(HandStatics, ClampedBeamGuidedAtOneEnd) {
  // Clamped at A; at B the shear released, so B is a guide that holds the rotation and lets
  // the end slide across: under w down the support at B takes no force, A takes w·L and the
  // moment w·L²/3, B the moment w·L²/6 (M(x) = −w·L²/3 + w·L·x − w·x²/2).
  const double w = 4.0, L = 6.0;
  SolvedModel r(span_6("NODE= 1 : 000\nNODE= 2 : 000\n", "ELE= 1 GBL : 0 -4 0 -4\n",
                       "(RELEASE)\nELE= 1 : 000 010\nEND\n"));
  EXPECT_CLOSE(w * L, r.reaction(1, 2), w * L);
  EXPECT_CLOSE(0.0, r.reaction(2, 2), w * L);
  EXPECT_CLOSE(w * L * L / 3, r.reaction(1, 3), w * L * L);
  EXPECT_CLOSE(w * L * L / 6, r.reaction(2, 3), w * L * L);
  EXPECT_CLOSE(-w * L * L / 3, r.station(1, 0.0).M, w * L * L);
  EXPECT_CLOSE(w * L * L / 6, r.station(1, L).M, w * L * L);
  EXPECT_CLOSE(w * L * L / 24, r.station(1, L / 2).M, w * L * L);
  EXPECT_CLOSE(0.0, r.station(1, L).V, w * L);
  EXPECT_LT(r.eq.relative, 1e-12);
}

TEST(HandStatics, ClampedEndsTurnedAndSettled) {
  // A clamped beam whose end A is turned by θ: the end moments 4EIθ/L at A and 2EIθ/L at B,
  // the shears ±6EIθ/L². One whose end B settles by Δ: the moments 6EIΔ/L² at both ends,
  // the shears ±12EIΔ/L³. The stiffness coefficients of a clamped beam, by hand.
  const double L = 6.0, t = 0.002, D = 0.01;
  SolvedModel turned(span_6("NODE= 1 : 000\nNODE= 2 : 000\n", "DSP= 1 : 3 : 0.002\n"));
  EXPECT_CLOSE(4 * kEI * t / L, turned.reaction(1, 3), 1.0);
  EXPECT_CLOSE(2 * kEI * t / L, turned.reaction(2, 3), 1.0);
  EXPECT_CLOSE(6 * kEI * t / (L * L), turned.reaction(1, 2), 1.0);
  EXPECT_CLOSE(-6 * kEI * t / (L * L), turned.reaction(2, 2), 1.0);
  EXPECT_EQ(0.002, turned.displacement(1, 3));
  SolvedModel settled(span_6("NODE= 1 : 000\nNODE= 2 : 000\n", "DSP= 2 : 2 : -0.01\n"));
  EXPECT_CLOSE(6 * kEI * D / (L * L), settled.reaction(1, 3), 1.0);
  EXPECT_CLOSE(6 * kEI * D / (L * L), settled.reaction(2, 3), 1.0);
  EXPECT_CLOSE(12 * kEI * D / (L * L * L), settled.reaction(1, 2), 1.0);
  EXPECT_CLOSE(-12 * kEI * D / (L * L * L), settled.reaction(2, 2), 1.0);
  // No load along the member: the deflection curve is the chord's cubic; at midspan it
  // is 0 relative to the chord by antisymmetry.
  EXPECT_NEAR(0.0, settled.station(1, L / 2).deflection, 1e-15);
  for (const SolvedModel* r : {&turned, &settled}) EXPECT_LT(r->eq.relative, 1e-12);
}

TEST(HandStatics, BeamOnARotationalSpring) {
  // A span of 6 pinned at B and at A on a pin whose rotation a spring kθ holds, w down: the
  // free end rotation of the simple span θ0 = w·L³/(24EI) is shared by the spring and the
  // beam's own L/(3EI): M_A = θ0 / (1/kθ + L/(3EI)), the spring's moment −kθ·θ_A.
  const double w = 3.0, L = 6.0, k = 8000.0;
  const double theta0 = w * L * L * L / (24 * kEI), MA = theta0 / (1 / k + L / (3 * kEI));
  SolvedModel r(span_6("NODE= 1 : 001\nNODE= 2 : 101\n", "ELE= 1 GBL : 0 -3 0 -3\n",
                       "(SUPPORT)\nSPR= 1 : 3 : 8000.0\nEND\n"));
  EXPECT_CLOSE(MA, r.reaction(1, 3), w * L * L);
  EXPECT_CLOSE(-MA / k, r.displacement(1, 3), 1e-6);
  EXPECT_CLOSE(-MA, r.station(1, 0.0).M, w * L * L);
  EXPECT_CLOSE(w * L / 2 + MA / L, r.reaction(1, 2), w * L);
  EXPECT_CLOSE(w * L / 2 - MA / L, r.reaction(2, 2), w * L);
  EXPECT_LT(r.eq.relative, 1e-12);
}

TEST(HandStatics, AxialReleaseSendsTheLoadAlongTheOtherMember) {
  // Two collinear members between clamps, P along them at the joint: with N released at
  // the joint end of the first, the second carries all of P and the first none; held, they
  // share it in the ratio of their axial stiffnesses (lengths 2 and 4: 2/3 and 1/3).
  const std::string nodes = "NODE= 1 : 0 0\nNODE= 2 : 2 0\nNODE= 3 : 6 0\n";
  const std::string ele = "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\n";
  const std::string dof = "NODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : 000\n";
  const std::string load = "NODE= 2 : 1 : 9.0\n";
  SolvedModel held(model_file("B2D_LIN", 3, 2, 1, nodes, ele, kSection, dof, load));
  EXPECT_CLOSE(-6.0, held.reaction(1, 1), 9.0);
  EXPECT_CLOSE(-3.0, held.reaction(3, 1), 9.0);
  SolvedModel released(with_sections(model_file("B2D_LIN", 3, 2, 1, nodes, ele, kSection, dof, load),
                                     "(RELEASE)\nELE= 1 : 000 100\nEND\n"));
  EXPECT_CLOSE(0.0, released.reaction(1, 1), 9.0);
  EXPECT_CLOSE(-9.0, released.reaction(3, 1), 9.0);
  EXPECT_CLOSE(0.0, released.station(1, 1.0).N, 9.0);
  EXPECT_CLOSE(-9.0, released.station(2, 0.0).N, 9.0);
  EXPECT_CLOSE(9.0 * 4.0 / 1.0E8, released.displacement(2, 1), 1e-12);
}

TEST(HandStatics, CantileverWhoseShearReturnsToZeroAtItsFreeEnd) {
  // A cantilever of 10 clamped at A under a load rising from −39 at A to 1 at B, given as a
  // partial load over the whole member: V(x) = −∫ₓᴸ q = (10 − x)(2x − 19) is zero at 9.5 and
  // at the free end, both inside the last stretch between stations, where V keeps its sign
  // at the stations. M has its only positive value there: M(9.5) = ∫ (s − 9.5)·q(s) ds = 1/24.
  SolvedModel r(model_file("B2D_LIN", 2, 1, 1, "NODE= 1 : 0 0\nNODE= 2 : 10 0\n", "ELE= 1 : 1 2 : 1\n",
                           kSection, "NODE= 1 : 000\nNODE= 2 : 111\n", "PAT= 1 : 0.0 10.0 : 0 -39 0 1\n"));
  const MemberResult& m = r.member(1);
  EXPECT_CLOSE(1.0 / 24.0, m.M.max, 617.0);
  EXPECT_NEAR(9.5, m.M.at_max, 1e-9);
  EXPECT_CLOSE(-1950.0 + 4000.0 / 3.0, m.M.min, 0.0);  // ∫ s·q(s) ds at the clamp
  EXPECT_NEAR(0.0, r.station(1, m.M.at_max).V, 1e-12);
}

TEST(HandStatics, ShearZeroHalfwayBetweenTwoStations) {
  // A simple span of 8 under its own weight 1 per unit length and a moment of 8 at A, with
  // five stations (every 2): A takes 4 + 8/8 = 5, so V = 5 − x is zero at 5, halfway between
  // the stations 4 and 6, where M = 5·5 − 8 − 5²/2 = 4.5 is the largest.
  SolvedModel r(model_file("B2D_LIN", 2, 1, 1, "NODE= 1 : 0 0\nNODE= 2 : 8 0\n", "ELE= 1 : 1 2 : 1\n",
                           kSection, "NODE= 1 : 001\nNODE= 2 : 101\n", "NODE= 1 : 3 : 8.0\nGRAV= 0 -1\n", 0,
                           "(WEIGHT)\nTYP= 1 : 1.0\nEND\n"),
                5);
  const MemberResult& m = r.member(1);
  EXPECT_CLOSE(5.0, r.reaction(1, 2), 8.0);
  EXPECT_CLOSE(4.5, m.M.max, 8.0);
  EXPECT_NEAR(5.0, m.M.at_max, 1e-9);
}

}  // namespace
}  // namespace corvane::testing

// Loads along members, self-weight, prescribed displacements, springs and end releases in
// whole analyses, against the closed forms of structural mechanics, against the same
// structure modelled with nodes, links and bars, and against each other.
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

// A model file with `sections` (the optional sections after (LOAD)) before (QUIT).
std::string with_sections(const std::string& file, const std::string& sections) {
  const std::size_t q = file.rfind("(QUIT)");
  return file.substr(0, q) + sections + file.substr(q);
}

// One member of span 6 from (0, 0) to (6, 0) with the codes `dof` under `load`.
std::string span_6(const std::string& dof, const std::string& load, const std::string& more = "") {
  return with_sections(model_file("B2D_LIN", 2, 1, 1, "NODE= 1 : 0 0\nNODE= 2 : 6 0\n",
                                  "ELE= 1 : 1 2 : 1\n", kSection, dof, load),
                       more);
}

TEST(MemberLoads, ClampedBeamUnderAPointForceAndAPointMoment) {
  // P = 9 down at a = 2 of L = 6 (b = 4): end moments P·a·b²/L² = 8 and P·a²·b/L² = 4, end
  // shears P·b²(3a + b)/L³ = 6.6667 and P·a²(a + 3b)/L³ = 2.3333.
  const double P = 9.0, a = 2.0, b = 4.0, L = 6.0;
  SolvedModel r(span_6("NODE= 1 : 000\nNODE= 2 : 000\n", "PNT= 1 : 2.0 : 0 -9 0\n"));
  EXPECT_CLOSE(P * b * b * (3 * a + b) / (L * L * L), r.reaction(1, 2), 0.0);
  EXPECT_CLOSE(P * a * a * (a + 3 * b) / (L * L * L), r.reaction(2, 2), 0.0);
  EXPECT_CLOSE(P * a * b * b / (L * L), r.reaction(1, 3), 0.0);
  EXPECT_CLOSE(-P * a * a * b / (L * L), r.reaction(2, 3), 0.0);
  // Two stations at the load: V drops by P there, M is continuous.
  const MemberResult& m = r.member(1);
  int at = 0;
  for (std::size_t i = 0; i < m.stations.size(); ++i) {
    if (m.stations[i].x == a) {
      ++at;
      if (at == 2) {
        EXPECT_CLOSE(-P, m.stations[i].V - m.stations[i - 1].V, 0.0);
        EXPECT_EQ(m.stations[i].M, m.stations[i - 1].M);
      }
    }
  }
  EXPECT_EQ(2, at);
  // Under the load M = RA·a − MA = 6.6667·2 − 8 = 5.3333, the largest along the member.
  EXPECT_CLOSE(P * b * b * (3 * a + b) / (L * L * L) * a - P * a * b * b / (L * L), m.M.max, 0.0);
  EXPECT_CLOSE(a, m.M.at_max, 0.0);
  EXPECT_LT(r.eq.relative, 1e-12);
  EXPECT_LT(r.worst_closure(), 1e-12);

  // A couple M0 = 12 counter-clockwise at a = 2: end moments M0·b(2a − b)/L² = 0 and
  // M0·a(2b − a)/L² = 4, both counter-clockwise on the member; the ends are held by
  // ±6·M0·a·b/L³ = ±2.6667 (up at A); M jumps by −M0 at the point.
  SolvedModel c(span_6("NODE= 1 : 000\nNODE= 2 : 000\n", "PNT= 1 : 2.0 : 0 0 12\n"));
  EXPECT_CLOSE(0.0, c.reaction(1, 3), 12.0);
  EXPECT_CLOSE(12.0 * a * (2 * b - a) / (L * L), c.reaction(2, 3), 0.0);
  EXPECT_CLOSE(6.0 * 12.0 * a * b / (L * L * L), c.reaction(1, 2), 0.0);
  EXPECT_CLOSE(-6.0 * 12.0 * a * b / (L * L * L), c.reaction(2, 2), 0.0);
  double before = 0.0, after = 0.0;
  for (const Station& s : c.member(1).stations) {
    if (s.x == a) (s.before_point ? before : after) = s.M;
  }
  EXPECT_CLOSE(-12.0, after - before, 0.0);
  EXPECT_LT(c.eq.relative, 1e-12);
}

TEST(MemberLoads, PointLoadOnAMemberEqualsANodalLoadOnASplitMember) {
  // A portal leg leaning at (3, 4), clamped at its foot and pinned at its head, with a force
  // (4, −7) and a moment 5 at 2 of its 5: the same as two members meeting at a node there.
  const std::string dof = "NODE= 1 : 000\nNODE= 2 : 001\n";
  SolvedModel one(model_file("B2D_LIN", 2, 1, 1, "NODE= 1 : 0 0\nNODE= 2 : 3 4\n",
                             "ELE= 1 : 1 2 : 1\n", kSection, dof, "PNTG= 1 : 2.0 : 4 -7 5\n"));
  SolvedModel two(model_file("B2D_LIN", 3, 2, 1,
                             "NODE= 1 : 0 0\nNODE= 2 : 3 4\nNODE= 3 : 1.2 1.6\n",
                             "ELE= 1 : 1 3 : 1\nELE= 2 : 3 2 : 1\n", kSection,
                             dof + "NODE= 3 : 111\n",
                             "NODE= 3 : 1 : 4\nNODE= 3 : 2 : -7\nNODE= 3 : 3 : 5\n"));
  for (int k = 1; k <= 3; ++k) {
    EXPECT_CLOSE(two.reaction(1, k), one.reaction(1, k), 10.0);
    if (k < 3) {
      EXPECT_CLOSE(two.reaction(2, k), one.reaction(2, k), 10.0);
    }
  }
  EXPECT_CLOSE(two.displacement(2, 3), one.displacement(2, 3), 1e-6);
  // The member's stations on both sides of the load equal the two members' ends there.
  double V[2] = {}, M[2] = {};
  for (const Station& s : one.member(1).stations) {
    if (s.x == 2.0) {
      V[s.before_point ? 0 : 1] = s.V;
      M[s.before_point ? 0 : 1] = s.M;
    }
  }
  EXPECT_CLOSE(two.station(1, 2.0).V, V[0], 10.0);
  EXPECT_CLOSE(two.station(2, 0.0).V, V[1], 10.0);
  EXPECT_CLOSE(two.station(1, 2.0).M, M[0], 10.0);
  EXPECT_CLOSE(two.station(2, 0.0).M, M[1], 10.0);
  EXPECT_LT(one.eq.relative, 1e-12);
}

TEST(MemberLoads, ProppedCantileverUnderAPartialLoad) {
  // Clamped at A, on a roller at B, w = 5 down from a = 1 to b = 4 of L = 6. The prop takes
  // what closes the cantilever's tip deflection δ = w/(6EI)·[L(b³ − a³) − (b⁴ − a⁴)/4]
  // under the stiffness 3EI/L³; the clamp the rest, and the moment of both.
  const double w = 5.0, a = 1.0, b = 4.0, L = 6.0;
  const double delta = w / (6 * kEI) * (L * (b * b * b - a * a * a) - (b * b * b * b - a * a * a * a) / 4);
  const double RB = 3 * kEI * delta / (L * L * L);
  const double W = w * (b - a), xW = (a + b) / 2;
  SolvedModel r(span_6("NODE= 1 : 000\nNODE= 2 : 101\n", "PAT= 1 : 1.0 4.0 : 0 -5 0 -5\n"));
  EXPECT_CLOSE(RB, r.reaction(2, 2), 0.0);
  EXPECT_CLOSE(W - RB, r.reaction(1, 2), 0.0);
  EXPECT_CLOSE(W * xW - RB * L, r.reaction(1, 3), 0.0);
  // Stations at both ends of the load; V constant outside it.
  EXPECT_CLOSE(W - RB, r.station(1, 1.0).V, 0.0);
  EXPECT_CLOSE(-RB, r.station(1, 4.0).V, 0.0);
  EXPECT_CLOSE(-RB, r.station(1, 4.8).V, 0.0);
  EXPECT_LT(r.eq.relative, 1e-12);
  EXPECT_LT(r.worst_closure(), 1e-12);
}

TEST(MemberLoads, ShearTakesItsExtremeWhereAPartialLoadChangesSign) {
  // A cantilever of 6 clamped at A under a load across it from 2 at x = 1 to −2 at x = 4.2:
  // it changes sign at 2.6, between the stations 2.4 and 3.0. With the free end's V = 0,
  // V(x) = −∫ₓ q: largest at 2.6, the negative part's ∫ = 1.6.
  SolvedModel r(span_6("NODE= 1 : 000\nNODE= 2 : 111\n", "PAT= 1 : 1.0 4.2 : 0 2 0 -2\n"));
  EXPECT_CLOSE(1.6, r.member(1).V.max, 0.0);
  EXPECT_CLOSE(2.6, r.member(1).V.at_max, 6.0);
  EXPECT_CLOSE(0.0, r.station(1, 6.0).V, 10.0);
}

TEST(MemberLoads, EveryFormOfOneLoadGivesTheSameResults) {
  // A 4-3-5 member clamped at A, pinned at B, under 2 per unit length downwards over its
  // whole length: in member axes (−2·0.6 along, −2·0.8 across), in global axes (Y per unit
  // of plan: 2·5/4 = 2.5), whole or partial; and a point force 7 down at 2.5 in both axes.
  const std::string nodes = "NODE= 1 : 0 0\nNODE= 2 : 4 3\n", dof = "NODE= 1 : 000\nNODE= 2 : 001\n";
  const auto run = [&](const std::string& load) {
    return SolvedModel(model_file("B2D_LIN", 2, 1, 1, nodes, "ELE= 1 : 1 2 : 1\n", kSection,
                                  dof, load));
  };
  const SolvedModel lcl = run("ELE= 1 LCL : -1.2 -1.6 -1.2 -1.6\n");
  for (const char* load : {"ELE= 1 GBL : 0 -2.5 0 -2.5\n", "PAT= 1 : 0 5 : -1.2 -1.6 -1.2 -1.6\n",
                           "PATG= 1 : 0 5 : 0 -2.5 0 -2.5\n",
                           "PAT= 1 : 0 2 : -1.2 -1.6 -1.2 -1.6\nPAT= 1 : 2 5 : -1.2 -1.6 -1.2 -1.6\n"}) {
    SCOPED_TRACE(load);
    const SolvedModel r = run(load);
    for (int k = 1; k <= 3; ++k) EXPECT_CLOSE(lcl.reaction(1, k), r.reaction(1, k), 10.0);
    EXPECT_CLOSE(lcl.displacement(2, 3), r.displacement(2, 3), 1e-6);
    EXPECT_CLOSE(lcl.member(1).M.min, r.member(1).M.min, 10.0);
    EXPECT_CLOSE(lcl.station(1, 2.5).deflection, r.station(1, 2.5).deflection, 1e-6);
  }
  const SolvedModel pnt = run("PNT= 1 : 2.5 : -4.2 -5.6 0\n");
  const SolvedModel pntg = run("PNTG= 1 : 2.5 : 0 -7 0\n");
  for (int k = 1; k <= 3; ++k) EXPECT_CLOSE(pnt.reaction(1, k), pntg.reaction(1, k), 10.0);
  EXPECT_CLOSE(7.0, pntg.reaction(1, 2) + pntg.reaction(2, 2), 0.0);
}

TEST(MemberLoads, APositionWrittenAsThePrintedLengthIsTheMemberEnd) {
  // A member of length sqrt(2) = 1.41421356237309505: its length as the report prints it,
  // 1.41421356237310, lies beyond it in the last digits, and a load to there is a load to B.
  const auto run = [&](const std::string& load) {
    return SolvedModel(model_file("B2D_LIN", 2, 1, 1, "NODE= 1 : 0 0\nNODE= 2 : 1 1\n",
                                  "ELE= 1 : 1 2 : 1\n", kSection,
                                  "NODE= 1 : 000\nNODE= 2 : 001\n", load));
  };
  const SolvedModel whole = run("ELE= 1 LCL : 0 -3 0 -3\n");
  const SolvedModel to_b = run("PAT= 1 : 0.0 1.41421356237310 : 0 -3 0 -3\n");
  for (int k = 1; k <= 3; ++k) EXPECT_CLOSE(whole.reaction(1, k), to_b.reaction(1, k), 1.0);
  // A point force at that position acts at B: the pinned end takes all of it.
  const SolvedModel at_b = run("PNTG= 1 : 1.41421356237310 : 0 -5 0\n");
  EXPECT_CLOSE(5.0, at_b.reaction(2, 2), 0.0);
  EXPECT_CLOSE(0.0, at_b.reaction(1, 2), 5.0);
}

TEST(MemberLoads, SelfWeightOfACantilever) {
  // L = 6, w = 0.785 per unit length: the root takes w·L up and w·L²/2.
  const double w = 0.785, L = 6.0;
  SolvedModel r(span_6("NODE= 1 : 000\nNODE= 2 : 111\n", "GRAV= 0.0 -1.0\n",
                       "(WEIGHT)\nTYP= 1 : 0.785\nEND\n"));
  EXPECT_CLOSE(w * L, r.reaction(1, 2), 0.0);
  EXPECT_CLOSE(w * L * L / 2, r.reaction(1, 3), 0.0);
  // The tip deflection w·L⁴/(8EI).
  EXPECT_CLOSE(-w * L * L * L * L / (8 * kEI), r.displacement(2, 2), 0.0);
  EXPECT_LT(r.eq.relative, 1e-12);
  // Two lines add up; a truss bar's weight goes half to each end.
  SolvedModel two(span_6("NODE= 1 : 000\nNODE= 2 : 111\n", "GRAV= 0.0 -0.5\nGRAV= 0.0 -0.5\n",
                         "(WEIGHT)\nTYP= 1 : 0.785\nEND\n"));
  EXPECT_CLOSE(w * L * L / 2, two.reaction(1, 3), 0.0);
  SolvedModel bar(with_sections(
      model_file("T2D_LIN", 3, 2, 1, "NODE= 1 : 0 0\nNODE= 2 : 4 3\nNODE= 3 : 8 0\n",
                 "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\n", "TYP= 1 : 1.0E5 0\n",
                 "NODE= 1 : 000\nNODE= 2 : 110\nNODE= 3 : 000\n", "GRAV= 0 -1\n"),
      "(WEIGHT)\nTYP= 1 : 2.0\nEND\n"));
  EXPECT_CLOSE(10.0, bar.reaction(1, 2), 0.0);  // 2 · 5 per bar, half each end, twice at the top
  EXPECT_CLOSE(10.0, bar.reaction(3, 2), 0.0);
  EXPECT_LT(bar.eq.relative, 1e-12);
  // The same bars with their equations numbered by element: the supports still carry the
  // halves of the weight that stand on them.
  SolvedModel by_element(model_file("T2D_LIN", 3, 2, 1, "NODE= 1 : 0 0\nNODE= 2 : 4 3\nNODE= 3 : 8 0\n",
                                    "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\n", "TYP= 1 : 1.0E5 0\n",
                                    "ELE= 1 : 0 0 1 2\nELE= 2 : 1 2 0 0\n", "GRAV= 0 -1\n", 1,
                                    "(WEIGHT)\nTYP= 1 : 2.0\nEND\n"));
  EXPECT_CLOSE(10.0, by_element.reaction(1, 2), 0.0);
  EXPECT_CLOSE(10.0, by_element.reaction(3, 2), 0.0);
  EXPECT_CLOSE(bar.displacement(2, 2), by_element.displacement(2, 2), 0.0);
  EXPECT_LT(by_element.eq.relative, 1e-12);
}

TEST(Supports, TwoSpanBeamOnASettlingMiddleSupport) {
  // Two spans of 6, pinned at the ends, the middle support settles Δ = 0.01: the moment
  // there is 3·EI·Δ/L², sagging (the beam is drawn down into a V); the end supports push up
  // with M/L each, the middle one pulls down with twice that.
  const double L = 6.0, D = 0.01, M = 3 * kEI * D / (L * L);
  SolvedModel r(model_file("B2D_LIN", 3, 2, 1, "NODE= 1 : 0 0\nNODE= 2 : 6 0\nNODE= 3 : 12 0\n",
                           "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\n", kSection,
                           "NODE= 1 : 001\nNODE= 2 : 101\nNODE= 3 : 101\n", "DSP= 2 : 2 : -0.01\n"));
  EXPECT_CLOSE(M, r.station(1, L).M, 0.0);
  EXPECT_CLOSE(M, r.station(2, 0.0).M, 0.0);
  EXPECT_CLOSE(M / L, r.reaction(1, 2), 0.0);
  EXPECT_CLOSE(M / L, r.reaction(3, 2), 0.0);
  EXPECT_CLOSE(-2 * M / L, r.reaction(2, 2), 0.0);
  EXPECT_EQ(-0.01, r.displacement(2, 2));
  EXPECT_LT(r.eq.relative, 1e-12);
  // The deflection curve passes through the settled support.
  EXPECT_CLOSE(0.0, r.station(1, L).deflection, 1e-9);
}

TEST(Supports, BeamOnASpring) {
  // A simply supported span of 6 on a spring k = 5000 at midspan, P = 30 down there: the
  // spring and the beam's 48EI/L³ share it, δ = P/(k + 48EI/L³).
  const double P = 30.0, L = 6.0, k = 5000.0, kb = 48 * kEI / (L * L * L);
  SolvedModel r(with_sections(
      model_file("B2D_LIN", 3, 2, 1, "NODE= 1 : 0 0\nNODE= 2 : 3 0\nNODE= 3 : 6 0\n",
                 "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\n", kSection,
                 "NODE= 1 : 001\nNODE= 2 : 111\nNODE= 3 : 101\n", "NODE= 2 : 2 : -30\n"),
      "(SUPPORT)\nSPR= 2 : 2 : 5000.0\nEND\n"));
  const double delta = P / (k + kb);
  EXPECT_CLOSE(-delta, r.displacement(2, 2), 0.0);
  EXPECT_CLOSE(k * delta, r.reaction(2, 2), 0.0);
  EXPECT_CLOSE((P - k * delta) / 2, r.reaction(1, 2), 0.0);
  EXPECT_LT(r.eq.relative, 1e-12);
  EXPECT_LT(r.sup.residual, 1e-12);
}

TEST(Supports, InclinedRollerReactsNormalToItsTrack) {
  // A span of 6 pinned at A, at B a roller on a track rising at 30°; P = 12 down at
  // midspan and H = 4 along X at B. Moments about A give the roller's normal force R with
  // R·cos30·6 = 12·3; X balances at A. B moves along its track only.
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6), R = 6.0 / c;
  SolvedModel r(span_6("NODE= 1 : 001\nNODE= 2 : 101\n",
                       "PNT= 1 : 3.0 : 0 -12 0\nNODE= 2 : 1 : 4.0\n",
                       "(SUPPORT)\nSKEW= 2 : 30.0\nEND\n"));
  EXPECT_CLOSE(-s * R, r.reaction(2, 1), 10.0);
  EXPECT_CLOSE(c * R, r.reaction(2, 2), 10.0);
  EXPECT_CLOSE(s * R - 4.0, r.reaction(1, 1), 10.0);
  EXPECT_CLOSE(6.0, r.reaction(1, 2), 10.0);
  EXPECT_CLOSE(R, r.sup.turned_reaction[4], 10.0);  // node 2, across the track
  EXPECT_EQ(0.0, r.sup.turned_reaction[3]);          // along it, free
  // Displaced along the track only: the global displacement is normal to (−sin, cos).
  EXPECT_NEAR(0.0, -s * r.displacement(2, 1) + c * r.displacement(2, 2), 1e-15);
  EXPECT_CLOSE(r.sup.turned_displacement[3], r.displacement(2, 1) / c, 1e-6);
  EXPECT_LT(r.eq.relative, 1e-12);
  EXPECT_LT(r.sup.residual, 1e-12);
  // A track at 0° is the plain roller.
  SolvedModel flat(span_6("NODE= 1 : 001\nNODE= 2 : 101\n", "PNT= 1 : 3.0 : 0 -12 0\nNODE= 2 : 1 : 4.0\n",
                          "(SUPPORT)\nSKEW= 2 : 0.0\nEND\n"));
  SolvedModel plain(span_6("NODE= 1 : 001\nNODE= 2 : 101\n", "PNT= 1 : 3.0 : 0 -12 0\nNODE= 2 : 1 : 4.0\n"));
  for (int k = 1; k <= 2; ++k) EXPECT_CLOSE(plain.reaction(1, k), flat.reaction(1, k), 10.0);
  EXPECT_CLOSE(plain.displacement(2, 1), flat.displacement(2, 1), 1e-6);
}

TEST(Supports, TrussOnASkewedRollerASpringAndASettlement) {
  // The triangle of span 4 and rise 1.5 with 12 down at the apex, on a pin at node 1 and at
  // node 2 on a roller whose track rises at 30°: the roller's force is normal to its track,
  // R·cos30·4 = 12·2 by moments about node 1, and node 1 takes the rest.
  const std::string nodes = "NODE= 1 : 0 0\nNODE= 2 : 4 0\nNODE= 3 : 2 1.5\n",
                    ele = "ELE= 1 : 1 2 : 1\nELE= 2 : 1 3 : 1\nELE= 3 : 3 2 : 1\n";
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6), R = 6.0 / c;
  SolvedModel r(with_sections(
      model_file("T2D_LIN", 3, 3, 1, nodes, ele, "TYP= 1 : 1.0E5 0\n",
                 "NODE= 1 : 000\nNODE= 2 : 100\nNODE= 3 : 110\n", "NODE= 3 : 2 : -12\n"),
      "(SUPPORT)\nSKEW= 2 : 30.0\nEND\n"));
  EXPECT_CLOSE(-s * R, r.reaction(2, 1), 10.0);
  EXPECT_CLOSE(c * R, r.reaction(2, 2), 10.0);
  EXPECT_CLOSE(s * R, r.reaction(1, 1), 10.0);
  EXPECT_CLOSE(12.0 - c * R, r.reaction(1, 2), 10.0);
  EXPECT_LT(r.eq.relative, 1e-12);
  // Node 1 settling by 0.01 moves the statically determinate truss without strain.
  SolvedModel d(with_sections(
      model_file("T2D_LIN", 3, 3, 1, nodes, ele, "TYP= 1 : 1.0E5 0\n",
                 "NODE= 1 : 000\nNODE= 2 : 100\nNODE= 3 : 110\n",
                 "NODE= 3 : 2 : -12\nDSP= 1 : 2 : -0.01\n"),
      "(SUPPORT)\nSKEW= 2 : 30.0\nEND\n"));
  for (int e = 1; e <= 3; ++e) EXPECT_CLOSE(r.member(e).N.max, d.member(e).N.max, 10.0);
  EXPECT_CLOSE(-0.01, d.displacement(1, 2), 0.0);
  EXPECT_LT(d.eq.relative, 1e-12);
  // A spring in X at the apex makes it indeterminate: the spring's force is −k·u there, and
  // the whole still balances.
  SolvedModel k(with_sections(
      model_file("T2D_LIN", 3, 3, 1, nodes, ele, "TYP= 1 : 1.0E5 0\n",
                 "NODE= 1 : 000\nNODE= 2 : 100\nNODE= 3 : 110\n",
                 "NODE= 3 : 2 : -12\nDSP= 1 : 2 : -0.01\n"),
      "(SUPPORT)\nSKEW= 2 : 30.0\nSPR= 3 : 1 : 1000.0\nEND\n"));
  EXPECT_NE(0.0, k.displacement(3, 1));
  EXPECT_CLOSE(-1000.0 * k.displacement(3, 1), k.reaction(3, 1), 10.0);
  EXPECT_LT(k.eq.relative, 1e-12);
  EXPECT_LT(k.sup.residual, 1e-12);
}

TEST(Releases, LoadsAlongMembersAndReleasesInTheElementForm) {
  // The propped member under a point load, pinned into a clamped cantilever: the same
  // results whether the equations are numbered by node or by element.
  const std::string nodes = "NODE= 1 : 0 0\nNODE= 2 : 4 0\nNODE= 3 : 7 0\n",
                    ele = "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\n",
                    load = "PNT= 2 : 1.0 : 0 -6 0\nPAT= 1 : 1.0 3.0 : 0 -2 0 -4\n",
                    rel = "(RELEASE)\nELE= 2 : 001 000\nEND\n";
  SolvedModel node(with_sections(
      model_file("B2D_LIN", 3, 2, 1, nodes, ele, kSection,
                 "NODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : 101\n", load), rel));
  SolvedModel element(with_sections(
      model_file("B2D_LIN", 3, 2, 1, nodes, ele, kSection,
                 "ELE= 1 : 0 0 0 1 2 3\nELE= 2 : 1 2 3 4 0 5\n", load, 1), rel));
  for (int e = 1; e <= 2; ++e) {
    for (int i = 0; i < 6; ++i) {
      EXPECT_CLOSE(node.member(e).global[i], element.member(e).global[i], 10.0) << e << i;
    }
    EXPECT_CLOSE(node.member(e).M.min, element.member(e).M.min, 10.0);
  }
  EXPECT_CLOSE(0.0, node.station(2, 0.0).M, 10.0);
  EXPECT_LT(element.eq.relative, 1e-12);
}

TEST(Releases, MemberPinnedAtBothEndsIsATrussBar) {
  // The triangle of span 4 and rise 1.5 with 12 down at the apex, as beams released in M at
  // both ends (their nodes' rotations held, nothing else turns them): the truss's 8 and −10.
  const std::string nodes = "NODE= 1 : 0 0\nNODE= 2 : 4 0\nNODE= 3 : 2 1.5\n",
                    ele = "ELE= 1 : 1 2 : 1\nELE= 2 : 1 3 : 1\nELE= 3 : 3 2 : 1\n";
  SolvedModel bars(model_file("T2D_LIN", 3, 3, 1, nodes, ele, "TYP= 1 : 1.0E5 0\n",
                              "NODE= 1 : 000\nNODE= 2 : 100\nNODE= 3 : 110\n", "NODE= 3 : 2 : -12\n"));
  SolvedModel beams(with_sections(
      model_file("B2D_LIN", 3, 3, 1, nodes, ele, "TYP= 1 : 1.0E5 30.0\n",
                 "NODE= 1 : 000\nNODE= 2 : 100\nNODE= 3 : 110\n", "NODE= 3 : 2 : -12\n"),
      "(RELEASE)\nELE= 1 : 001 001\nELE= 2 : 001 001\nELE= 3 : 001 001\nEND\n"));
  for (int e = 1; e <= 3; ++e) {
    for (const Station& s : beams.member(e).stations) {
      EXPECT_CLOSE(bars.member(e).N.max, s.N, 10.0);
      EXPECT_CLOSE(0.0, s.M, 10.0);
      EXPECT_CLOSE(0.0, s.V, 10.0);
    }
  }
  for (int k = 1; k <= 2; ++k) {
    EXPECT_CLOSE(bars.displacement(3, k), beams.displacement(3, k), 1e-6);
    EXPECT_CLOSE(bars.reaction(1, k), beams.reaction(1, k), 10.0);
  }
}

TEST(Releases, OneEndReleaseEqualsTheLinkedSlotHinge) {
  // The cantilever of 4 and the span of 3 of the linked-slot hinge, here one node with the
  // span's end A released in M: the same reactions and moments.
  const std::string load = "ELE= 1 LCL : 0 -10 0 -10\nELE= 2 LCL : 0 -10 0 -10\n";
  SolvedModel link(model_file("B2D_LIN", 4, 2, 1,
                              "NODE= 1 : 0 0\nNODE= 2 : 4 0\nNODE= 3 : 4 0\nNODE= 4 : 7 0\n",
                              "ELE= 1 : 1 2 : 1\nELE= 2 : 3 4 : 1\n", kSection,
                              "NODE= 1 : 000\nNODE= 2 : AB1\nNODE= 3 : AB1\nNODE= 4 : 101\n", load));
  SolvedModel pin(with_sections(
      model_file("B2D_LIN", 3, 2, 1, "NODE= 1 : 0 0\nNODE= 2 : 4 0\nNODE= 3 : 7 0\n",
                 "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\n", kSection,
                 "NODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : 101\n", load),
      "(RELEASE)\nELE= 2 : 001 000\nEND\n"));
  EXPECT_CLOSE(link.reaction(1, 2), pin.reaction(1, 2), 10.0);
  EXPECT_CLOSE(link.reaction(1, 3), pin.reaction(1, 3), 10.0);
  EXPECT_CLOSE(link.reaction(4, 2), pin.reaction(3, 2), 10.0);
  EXPECT_CLOSE(0.0, pin.station(2, 0.0).M, 140.0);
  EXPECT_CLOSE(link.member(2).M.max, pin.member(2).M.max, 10.0);
  // The released end turns as the span's own rotation at the hinge: the deflection curve
  // across the chord is the linked model's, kink included.
  EXPECT_CLOSE(link.station(2, 1.5).deflection, pin.station(2, 1.5).deflection, 1e-6);
  EXPECT_CLOSE(link.displacement(2, 2), pin.displacement(2, 2), 1e-6);
  EXPECT_LT(pin.eq.relative, 1e-12);
}

}  // namespace
}  // namespace corvane::testing

// Many load cases on one factorization, against mechanics: each case bit for bit the run of
// its loads alone, a combination the run of its factored loads, an envelope at least every
// combination it lists and equal to one, equilibrium per case and combination, and the
// two-span beam under pattern live load by hand.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>

#include "generated_model.h"
#include "results/envelopes.h"

namespace corvane::testing {
namespace {

// What the results take of one load state.
struct StateResults {
  Supports sup;
  Equilibrium eq;
  std::vector<MemberResult> members;
};

StateResults results_of(Session& s, const LoadState& ls, int stations = 11) {
  StateResults r;
  supports(s, ls, r.sup);
  r.eq = equilibrium(s.m, ls, r.sup);
  r.members.resize(static_cast<std::size_t>(s.m.MENTS));
  for (int e = 1; e <= s.m.MENTS; ++e) member_result(s.m, ls, e, stations, r.sup.force_scale, r.members[e - 1]);
  return r;
}

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// The (LCASE) section of cases 2 … from `cases`.
std::string lcase(const Generated& g, const std::vector<Generated::Loads>& cases, bool element_form) {
  std::string t = "(LCASE)\n";
  for (std::size_t k = 1; k < cases.size(); ++k) {
    t += "CASE= " + std::to_string(k + 1) + " : generated\n" + g.lines(cases[k], element_form, 1.0, true);
  }
  return t + "END\n";
}

// A factor as the input writes it, to the last bit unless `digits` says fewer.
std::string written(double f, int digits = 17) {
  std::ostringstream o;
  o.precision(digits);
  o << f;
  return o.str();
}

TEST(LoadCases, EachCaseIsBitForBitTheRunOfItsLoadsAlone) {
  std::mt19937 gen(2424);
  for (int i = 0; i < 40; ++i) {
    const bool element_form = i % 4 >= 2;
    Generated g = generate(gen, i % 2 == 0);
    std::vector<Generated::Loads> cases = {g.loads};
    for (int k = 0; k < 3; ++k) cases.push_back(random_loads(gen, g));
    g.load_text = g.lines(cases[0], element_form, 1.0, true);
    g.after_load = lcase(g, cases, element_form);
    SolvedModel all(g.text(element_form));
    ASSERT_EQ("", all.outcome);
    ASSERT_EQ(4, all.sb.s.m.NCASES);
    g.after_load.clear();
    for (std::size_t k = 0; k < cases.size(); ++k) {
      g.load_text = g.lines(cases[k], element_form, 1.0, true);
      SolvedModel alone(g.text(element_form));
      ASSERT_EQ("", alone.outcome);
      const Model& ma = all.sb.s.m;
      const LoadState& in_all = ma.STATES[k];
      const LoadState& by_itself = alone.sb.s.m.case1();
      for (std::int64_t q = 1; q <= ma.NDOFS; ++q) {
        ASSERT_EQ(bits(by_itself.TTLDOF(q)), bits(in_all.TTLDOF(q))) << "case " << k + 1 << " eq " << q;
      }
      for (std::int64_t e = 1; e <= ma.MENTS; ++e) {
        for (int j = 1; j <= ma.NDOFEL; ++j) {
          ASSERT_EQ(bits(by_itself.ENDFORCE(e, j)), bits(in_all.ENDFORCE(e, j))) << "case " << k + 1;
        }
      }
      const StateResults r = results_of(all.sb.s, in_all);
      ASSERT_EQ(alone.sup.reaction.size(), r.sup.reaction.size());
      for (std::size_t at = 0; at < r.sup.reaction.size(); ++at) {
        ASSERT_EQ(bits(alone.sup.reaction[at]), bits(r.sup.reaction[at])) << "case " << k + 1;
      }
      // Every case is in equilibrium on its own.
      EXPECT_LT(r.eq.relative, 1e-10) << "case " << k + 1;
      EXPECT_LT(r.sup.residual, 1e-10) << "case " << k + 1;
    }
  }
}

// The largest size of a run of values, at least 1e-300 (so that a zero run compares).
template <class F>
double scale_of(std::size_t n, const F& value) {
  double s = 1e-300;
  for (std::size_t i = 0; i < n; ++i) s = std::fmax(s, std::fabs(value(i)));
  return s;
}

TEST(LoadCases, ACombinationIsTheRunOfItsFactoredLoads) {
  std::mt19937 gen(4242);
  std::uniform_real_distribution<double> u(-2.0, 2.0);
  for (int i = 0; i < 40; ++i) {
    const bool element_form = i % 4 >= 2;
    Generated g = generate(gen, i % 2 == 0);
    std::vector<Generated::Loads> cases = {g.loads};
    for (int k = 0; k < 2; ++k) cases.push_back(random_loads(gen, g));
    g.load_text = g.lines(cases[0], element_form, 1.0, true);
    // Case 3 and case 1, in that order, so that the terms are not in case order.
    const double f3 = u(gen), f1 = u(gen);
    g.after_load = lcase(g, cases, element_form) + "(COMBO)\nLIN= 1 : " + written(f3) + " 3  " +
                   written(f1) + " 1 : mixed\nEND\n";
    SolvedModel all(g.text(element_form));
    ASSERT_EQ("", all.outcome);
    const LoadState& c = all.sb.s.m.STATES[3];
    ASSERT_TRUE(c.combination());
    g.after_load.clear();
    g.load_text = g.lines(cases[2], element_form, f3, true) + g.lines(cases[0], element_form, f1, true);
    SolvedModel factored(g.text(element_form));
    ASSERT_EQ("", factored.outcome);

    const StateResults r = results_of(all.sb.s, c);
    const Model& m = all.sb.s.m;
    const LoadState& f = factored.sb.s.m.case1();
    const double su = scale_of(m.NDOFS, [&](std::size_t q) { return f.TTLDOF(q + 1); });
    for (std::int64_t q = 1; q <= m.NDOFS; ++q) EXPECT_NEAR(f.TTLDOF(q), c.TTLDOF(q), 1e-12 * su);
    const double sf = scale_of(factored.sup.end_forces.size(), [&](std::size_t k) { return factored.sup.end_forces[k]; });
    for (std::int64_t e = 1; e <= m.MENTS; ++e) {
      for (int j = 1; j <= m.NDOFEL; ++j) EXPECT_NEAR(f.ENDFORCE(e, j), c.ENDFORCE(e, j), 1e-12 * sf);
    }
    for (std::size_t at = 0; at < r.sup.reaction.size(); ++at) {
      EXPECT_EQ(factored.sup.restrained[at], r.sup.restrained[at]);
      EXPECT_NEAR(factored.sup.reaction[at], r.sup.reaction[at], 1e-12 * sf);
    }
    // The stations both have (those of the grid, and the points of zero shear both find).
    double sn = 1e-300, sd = 1e-300;
    for (const MemberResult& mr : factored.members) {
      for (const Station& st : mr.stations) {
        sn = std::fmax(sn, std::fmax(std::fabs(st.N), std::fmax(std::fabs(st.V), std::fabs(st.M))));
        sd = std::fmax(sd, std::fabs(st.deflection));
      }
    }
    int compared = 0;
    for (int e = 1; e <= m.MENTS; ++e) {
      for (const Station& a : factored.member(e).stations) {
        for (const Station& b : r.members[e - 1].stations) {
          if (a.x != b.x) continue;
          EXPECT_NEAR(a.N, b.N, 1e-12 * sn);
          EXPECT_NEAR(a.V, b.V, 1e-12 * sn);
          EXPECT_NEAR(a.M, b.M, 1e-12 * sn);
          EXPECT_NEAR(a.deflection, b.deflection, 1e-12 * sd);
          ++compared;
        }
      }
      EXPECT_GE(compared, g.beam ? 11 * e : 2 * e);
    }
    EXPECT_LT(r.eq.relative, 1e-10);
    EXPECT_LT(r.sup.residual, 1e-10);
    EXPECT_LT(std::fabs(r.eq.fx - factored.eq.fx), 1e-9 * sf);
  }
}

TEST(LoadCases, AnEnvelopeBoundsEveryCombinationAndIsOneOfThem) {
  std::mt19937 gen(99);
  std::uniform_real_distribution<double> u(-1.5, 1.5);
  for (int i = 0; i < 20; ++i) {
    Generated g = generate(gen, i % 3 != 2);
    std::vector<Generated::Loads> cases = {g.loads, random_loads(gen, g), random_loads(gen, g)};
    std::string combo = "(COMBO)\n";
    for (int c = 1; c <= 4; ++c) {
      combo += "LIN= " + std::to_string(c) + " : " + written(u(gen), 6) + " 1 " +
               written(u(gen), 6) + " 2 " + written(u(gen), 6) + " 3\n";
    }
    combo += "ENV= 5 : 4 2 1 3 : all\nEND\n";
    g.load_text = g.lines(cases[0], false, 1.0, true);
    g.after_load = lcase(g, cases, false) + combo;
    SolvedModel run(g.text(false));
    ASSERT_EQ("", run.outcome);
    Session& s = run.sb.s;
    const Model& m = s.m;
    const std::vector<const LoadState*> states = envelope_states(m, m.ENVELOPES[0]);
    ASSERT_EQ(4u, states.size());
    std::vector<StateResults> each;
    for (const LoadState* ls : states) each.push_back(results_of(s, *ls));
    // Every bound is at least (most) every combination's value and is the value of the
    // combination it names, which has the concurrent forces.
    // `high` and `low` give combination k's values that the largest and the smallest bound.
    auto check_both = [&](const Bound& b, const std::function<double(std::size_t)>& high,
                          const std::function<double(std::size_t)>& low, const char* what) {
      bool max_found = false, min_found = false;
      for (std::size_t k = 0; k < states.size(); ++k) {
        ASSERT_GE(b.max, high(k)) << what;
        ASSERT_LE(b.min, low(k)) << what;
        if (states[k]->number == b.max_by) max_found = high(k) == b.max;
        if (states[k]->number == b.min_by) min_found = low(k) == b.min;
      }
      ASSERT_TRUE(max_found && min_found) << what;
    };
    auto check = [&](const Bound& b, const std::function<double(std::size_t)>& value,
                     const char* what) { check_both(b, value, value, what); };
    const std::vector<Bound> ends = end_force_bounds(m, m.ENVELOPES[0]);
    for (std::int64_t e = 1; e <= m.MENTS; ++e) {
      for (int j = 1; j <= m.NDOFEL; ++j) {
        check(ends[(e - 1) * m.NDOFEL + (j - 1)], [&](std::size_t k) { return states[k]->ENDFORCE(e, j); },
              "end force");
      }
    }
    const NodeBounds nb = node_bounds(s, states);
    for (std::size_t at = 0; at < nb.reaction.size(); ++at) {
      check(nb.reaction[at], [&](std::size_t k) { return each[k].sup.reaction[at]; }, "reaction");
      check(nb.displacement[at], [&](std::size_t k) { return each[k].sup.displacement[at]; },
            "displacement");
    }
    MemberEnvelope env;
    MemberResult scratch;
    for (int e = 1; e <= m.MENTS; ++e) {
      member_envelope(m, states, e, 11, env, scratch);
      ASSERT_EQ(g.beam ? 11u : 2u, env.stations.size());
      for (const StationBounds& sb : env.stations) {
        // The station of combination k at x.
        auto at = [&](std::size_t k) -> const Station& {
          for (const Station& st : each[k].members[e - 1].stations) {
            if (st.x == sb.x) return st;
          }
          ADD_FAILURE() << "no station at " << sb.x;
          return each[k].members[e - 1].stations.front();
        };
        check(sb.N, [&](std::size_t k) { return at(k).N; }, "N");
        check(sb.V, [&](std::size_t k) { return at(k).V; }, "V");
        check(sb.M, [&](std::size_t k) { return at(k).M; }, "M");
        check(sb.deflection, [&](std::size_t k) { return at(k).deflection; }, "deflection");
        const Bound* bounds[4] = {&sb.N, &sb.V, &sb.M, &sb.deflection};
        for (int q = 0; q < 8; ++q) {
          const int by = q % 2 == 0 ? bounds[q / 2]->max_by : bounds[q / 2]->min_by;
          for (std::size_t k = 0; k < states.size(); ++k) {
            if (states[k]->number != by) continue;
            EXPECT_EQ(at(k).N, sb.with[q].N);
            EXPECT_EQ(at(k).V, sb.with[q].V);
            EXPECT_EQ(at(k).M, sb.with[q].M);
          }
        }
      }
      // The extremes along the member: of the combinations' extremes, where the governing
      // one has them.
      const std::pair<const ExtremeBound*, Extreme MemberResult::*> extremes[] = {
          {&env.N, &MemberResult::N}, {&env.V, &MemberResult::V},
          {&env.M, &MemberResult::M}, {&env.deflection, &MemberResult::deflection}};
      for (const auto& extreme : extremes) {
        const ExtremeBound* b = extreme.first;
        Extreme MemberResult::*of = extreme.second;
        const auto x = [&](std::size_t k) -> const Extreme& { return each[k].members[e - 1].*of; };
        check_both(b->value, [&](std::size_t k) { return x(k).max; },
                   [&](std::size_t k) { return x(k).min; }, "extreme");
        for (std::size_t k = 0; k < states.size(); ++k) {
          if (states[k]->number == b->value.max_by) {
            EXPECT_EQ(x(k).at_max, b->at_max);
          }
          if (states[k]->number == b->value.min_by) {
            EXPECT_EQ(x(k).at_min, b->at_min);
          }
        }
      }
    }
  }
}

// The load kinds along members (a point load, a partial load), self-weight and a support
// settlement, on a beam of three spans with a hinge: each case bit for bit its own run, and
// a combination the run of the factored loads.
TEST(LoadCases, LoadsAlongMembersSelfWeightAndSettlementCombine) {
  const std::string model =
      "(SYSTEM)\nELE_LIB = B2D_LIN\nMENTS = 3\nNODES = 4\nNSECTS = 1\nEND\n"
      "(NODE)\nNODE= 1 : 0 0\nNODE= 2 : 6 0\nNODE= 3 : 12 0\nNODE= 4 : 18 0\nEND\n"
      "(ELE)\nELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\nELE= 3 : 3 4 : 1\nEND\n"
      "(SECTYP)\nTYP= 1 : 1.0E6 2.0E4\nEND\n"
      "(DOF)\nNODE= 1 : 000\nNODE= 2 : 101\nNODE= 3 : 101\nNODE= 4 : 101\nEND\n";
  const std::string after = "(RELEASE)\nELE= 2 : 001 000\nEND\n(WEIGHT)\nTYP= 1 : 0.8\nEND\n";
  const std::string cases[3] = {
      "GRAV= 0.0 -1.0\n",
      "PNT= 1 : 2.0 : 0.5 -9.0 1.5\nPAT= 3 : 1.0 4.0 : 0.0 -5.0 0.0 -3.0\n",
      "DSP= 3 : 2 : -0.01\nELE= 2 GBL : 0.0 -2.0 0.0 -4.0\n"};
  const std::string factored =
      "GRAV= 0.0 -1.35\nPNT= 1 : 2.0 : 0.75 -13.5 2.25\nPAT= 3 : 1.0 4.0 : 0.0 -7.5 0.0 -4.5\n"
      "DSP= 3 : 2 : 0.008\nELE= 2 GBL : 0.0 1.6 0.0 3.2\n";
  auto file = [&](const std::string& load, const std::string& more) {
    return "(MEMO)\nthree spans\nEND\n" + model + "(LOAD)\n" + load + "END\n" + after + more +
           "(QUIT)\n";
  };
  SolvedModel all(file(cases[0], "(LCASE)\nCASE= 2 : along\n" + cases[1] + "CASE= 3 : settled\n" +
                                     cases[2] + "END\n(COMBO)\nLIN= 1 : 1.35 1  1.5 2  -0.8 3\nEND\n"));
  ASSERT_EQ("", all.outcome);
  Session& s = all.sb.s;
  const Model& m = s.m;
  for (int k = 0; k < 3; ++k) {
    SolvedModel alone(file(cases[k], ""));
    ASSERT_EQ("", alone.outcome);
    const LoadState& a = alone.sb.s.m.case1();
    const LoadState& b = m.STATES[static_cast<std::size_t>(k)];
    for (std::int64_t q = 1; q <= m.NDOFS; ++q) EXPECT_EQ(bits(a.TTLDOF(q)), bits(b.TTLDOF(q))) << k;
    for (std::int64_t e = 1; e <= m.MENTS; ++e) {
      for (int j = 1; j <= 6; ++j) EXPECT_EQ(bits(a.ENDFORCE(e, j)), bits(b.ENDFORCE(e, j))) << k;
    }
    const StateResults r = results_of(s, b);
    for (std::size_t at = 0; at < r.sup.reaction.size(); ++at) {
      EXPECT_EQ(bits(alone.sup.reaction[at]), bits(r.sup.reaction[at])) << k;
    }
    EXPECT_LT(r.eq.relative, 1e-10) << k;
  }
  SolvedModel f(file(factored, ""));
  ASSERT_EQ("", f.outcome);
  const LoadState& c = m.STATES[3];
  const LoadState& fc = f.sb.s.m.case1();
  const StateResults r = results_of(s, c);
  for (std::int64_t q = 1; q <= m.NDOFS; ++q) EXPECT_NEAR(fc.TTLDOF(q), c.TTLDOF(q), 1e-12 * 0.05);
  double sf = 0.0;
  for (double v : f.sup.end_forces) sf = std::fmax(sf, std::fabs(v));
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    for (int j = 1; j <= 6; ++j) EXPECT_NEAR(fc.ENDFORCE(e, j), c.ENDFORCE(e, j), 1e-12 * sf);
  }
  for (std::size_t at = 0; at < r.sup.reaction.size(); ++at) {
    EXPECT_NEAR(f.sup.reaction[at], r.sup.reaction[at], 1e-12 * sf);
  }
  for (int e = 1; e <= m.MENTS; ++e) {
    const std::vector<Station>& want = f.member(e).stations;
    const std::vector<Station>& got = r.members[e - 1].stations;
    ASSERT_EQ(want.size(), got.size()) << e;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(want[i].x, got[i].x, 1e-12 * 6);
      EXPECT_NEAR(want[i].M, got[i].M, 1e-12 * sf);
      EXPECT_NEAR(want[i].V, got[i].V, 1e-12 * sf);
      EXPECT_NEAR(want[i].deflection, got[i].deflection, 1e-12 * 0.05);
    }
  }
  EXPECT_LT(r.eq.relative, 1e-10);
  EXPECT_LT(r.sup.residual, 1e-10);
}

// Two spans of 8 m on three supports, dead load g on both, live load q on both, on span 1
// or on span 2. By hand (three-moment equation): with w on both spans the support moment is
// −w·L²/8; with w on one span −w·L²/16. Span 1 under g on both and q on span 1 alone has
// the end reaction R = 3·g·L/8 + 7·q·L/16 and its largest moment R²/(2·(g + q)) at R/(g + q).
TEST(LoadCases, TwoSpanBeamUnderPatternLiveLoad) {
  const double L = 8.0, g = 12.0, q = 9.0;
  auto load = [](int e, double w) {
    return "ELE= " + std::to_string(e) + " GBL : 0.0 " + written(-w) + " 0.0 " + written(-w) + "\n";
  };
  const std::string text = model_file(
      "B2D_LIN", 3, 2, 1, "NODE= 1 : 0 0\nNODE= 2 : 8 0\nNODE= 3 : 16 0\n",
      "ELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\n", "TYP= 1 : 1.0E6 2.0E4\n",
      "NODE= 1 : 001\nNODE= 2 : 101\nNODE= 3 : 101\n", load(1, g) + load(2, g), 0,
      "(LCASE)\nCASE= 2 : live on span 1\n" + load(1, q) + "CASE= 3 : live on span 2\n" + load(2, q) +
          "END\n(COMBO)\nLIN= 1 : 1 1 1 2 1 3 : both spans\nLIN= 2 : 1 1 1 2 : span 1\n"
          "LIN= 3 : 1 1 1 3 : span 2\nENV= 4 : 1 2 3 : pattern\nEND\n");
  SolvedModel run(text);
  ASSERT_EQ("", run.outcome);
  const Model& m = run.sb.s.m;
  const std::vector<const LoadState*> states = envelope_states(m, m.ENVELOPES[0]);
  MemberEnvelope span1;
  MemberResult scratch;
  member_envelope(m, states, 1, 11, span1, scratch);
  // The support moment: hogging, largest with live load on both spans.
  const StationBounds& support = span1.stations.back();
  EXPECT_NEAR(-(g + q) * L * L / 8.0, support.M.min, 1e-9);
  EXPECT_EQ(1, support.M.min_by);
  // The least hogging: live load on one span only (−g·L²/8 − q·L²/16, the same for either).
  EXPECT_NEAR(-g * L * L / 8.0 - q * L * L / 16.0, support.M.max, 1e-9);
  // The span moment, largest with live load on span 1 alone.
  const double R = 3.0 * g * L / 8.0 + 7.0 * q * L / 16.0;
  EXPECT_NEAR(R * R / (2.0 * (g + q)), span1.M.value.max, 1e-9);
  EXPECT_EQ(2, span1.M.value.max_by);
  EXPECT_NEAR(R / (g + q), span1.M.at_max, 1e-9);
  // The reaction at the end support, largest with span 1 loaded alone too.
  const NodeBounds nb = node_bounds(run.sb.s, states);
  EXPECT_NEAR(R, nb.reaction[1].max, 1e-9);
  EXPECT_EQ(2, nb.reaction[1].max_by);
  // Its concurrent forces at the support: the shear of combination 1 there.
  const StationBounds& s1 = span1.stations.back();
  EXPECT_NEAR(-(5.0 / 8.0) * (g + q) * L, s1.with[5].V, 1e-9);
}

}  // namespace
}  // namespace corvane::testing

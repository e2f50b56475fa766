// Hundreds of generated frames and trusses, each written in both forms of the equation
// numbering: every solution is in equilibrium as a whole and every member closes on its end
// forces at B to 1e-10, and the two forms give the same reactions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>

#include "generated_model.h"

namespace corvane::testing {
namespace {

// The same structures made awkward for the checks: turned through an angle whose cosine or
// sine is round-off (nodes at x = 1e-8 and less from polar coordinates), and given members
// where a quantity is zero up to round-off: a frame gets cantilever stubs, unloaded, loaded
// along their axis or across it, and loads at a point or along part of a member, now and
// then only along or only across it; a truss an unloaded joint held by two bars, whose forces
// are zero.
enum class Awkward { unloaded, along, across };

Generated generate_awkward(std::mt19937& gen, bool beam, int& stubs, int& spans) {
  Generated g = generate(gen, beam);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double pi = 3.141592653589793;
  const double turns[] = {0.0, pi / 2, pi, -pi / 2, pi / 6, 2 * pi * u(gen)};
  const double turn = turns[gen() % 6];
  for (auto& p : g.xy) {
    const double r = std::hypot(p[0], p[1]), a = std::atan2(p[1], p[0]) + turn;
    p = {r * std::cos(a), r * std::sin(a)};
  }
  const int count = 1 + static_cast<int>(gen() % 2);
  for (int i = 0; i < count; ++i) {
    const int at = 1 + static_cast<int>(gen() % g.xy.size());
    const double phi = turns[gen() % 6] + (gen() % 2 == 0 ? 0.0 : pi / 4);
    const double L = 1.0 + 3.0 * u(gen);
    const auto base = g.xy[at - 1];
    const int other = at == 1 ? 2 : 1;
    if (beam) {
      g.xy.push_back({base[0] + L * std::cos(phi), base[1] + L * std::sin(phi)});
    } else {
      // Off the line between the two nodes, so that the two bars hold the joint.
      const auto far = g.xy[other - 1];
      const double dx = far[0] - base[0], dy = far[1] - base[1];
      const double k = 0.3 + 0.7 * u(gen);
      g.xy.push_back({0.5 * (base[0] + far[0]) - k * dy, 0.5 * (base[1] + far[1]) + k * dx});
    }
    const int tip = static_cast<int>(g.xy.size());
    if (beam) {
      g.codes.push_back("111");
      g.members.push_back({at, tip, 1});
      const auto how = static_cast<Awkward>(gen() % 3);
      const double P = 10.0 + 40.0 * u(gen);
      const double a = how == Awkward::along ? phi : phi + pi / 2;
      if (how != Awkward::unloaded) {
        g.loads.nodal.push_back({tip, 1, P * std::cos(a)});
        g.loads.nodal.push_back({tip, 2, P * std::sin(a)});
      }
    } else {
      // A joint held by a bar to node `at` and one to another node: unloaded, both bars carry
      // nothing.
      g.codes.push_back("110");
      g.members.push_back({at, tip, 1});
      g.members.push_back({other, tip, 2});
    }
    ++stubs;
  }
  if (beam) {
    // Loads along part of a member or at a point of it, now and then only along or only
    // across its axis.
    std::string span_lines;
    const int lines = static_cast<int>(gen() % 3);
    for (int i = 0; i < lines; ++i) {
      const int e = 1 + static_cast<int>(gen() % g.members.size());
      const auto& a = g.xy[g.members[e - 1][0] - 1];
      const auto& b = g.xy[g.members[e - 1][1] - 1];
      const double L = std::hypot(b[0] - a[0], b[1] - a[1]);
      const int only = static_cast<int>(gen() % 3);  // 0 both, 1 along, 2 across
      auto value = [&](bool along) {
        return (only == 1 && !along) || (only == 2 && along) ? 0.0 : -20.0 + 40.0 * u(gen);
      };
      std::ostringstream line;
      line.precision(8);  // the line must fit in its 80 columns
      if (gen() % 2 == 0) {
        line << "PNT= " << e << " : " << L * u(gen) << " : " << value(true) << " "
             << value(false) << " " << (only == 0 ? value(false) : 0.0);
      } else {
        const double x0 = 0.5 * L * u(gen), x1 = x0 + (L - x0) * (0.2 + 0.8 * u(gen));
        line << "PAT= " << e << " : " << x0 << " " << x1 << " : " << value(true) << " "
             << value(false) << " " << value(true) << " " << value(false);
      }
      span_lines += line.str() + "\n";
      ++spans;
    }
    // The (LOAD) body: the generated loads and these lines after them.
    if (!span_lines.empty()) g.load_text = g.lines(g.loads, false) + span_lines;
  }
  return g;
}

TEST(GeneratedModels, NoFalseAlarmWhereAQuantityIsZeroUpToRoundOff) {
  // A thousand awkward models, all of whose numbers are right: not one may miss a check.
  std::mt19937 gen(2211);
  int stubs = 0, spans = 0, alarms = 0, closure_alarms = 0, equilibrium_alarms = 0;
  std::string first;  // the first model that alarms
  for (int i = 0; i < 1000; ++i) {
    const bool beam = i % 2 == 0;
    const Generated g = generate_awkward(gen, beam, stubs, spans);
    SolvedModel r(g.text(false));
    ASSERT_EQ("", r.outcome) << g.text(false);
    const bool closure = r.worst_closure() > 1e-6, balance = r.eq.relative > 1e-6;
    closure_alarms += closure;
    equilibrium_alarms += balance;
    alarms += closure || balance || r.sup.residual > 1e-6;
    if ((closure || balance) && first.empty()) {
      first = "closure " + std::to_string(r.worst_closure()) + ", equilibrium " +
              std::to_string(r.eq.relative) + "\n" + g.text(false);
    }
  }
  std::printf("awkward models: %d of 1000 alarm (closure %d, equilibrium %d)\n", alarms,
              closure_alarms, equilibrium_alarms);
  EXPECT_EQ(0, alarms) << first;
  EXPECT_GT(stubs, 1000);
  EXPECT_GT(spans, 300);
}

TEST(GeneratedModels, EquilibriumAndClosureInBothNumberingForms) {
  std::mt19937 gen(1515);
  int hinged = 0, dropped = 0;
  for (int i = 0; i < 300; ++i) {
    const bool beam = i % 2 == 0;
    const Generated g = generate(gen, beam);
    SolvedModel by_node(g.text(false));
    SolvedModel by_element(g.text(true));
    ASSERT_EQ("", by_node.outcome) << g.text(false);
    ASSERT_EQ("", by_element.outcome) << g.text(true);
    for (const SolvedModel* r : {&by_node, &by_element}) {
      EXPECT_LT(r->eq.relative, 1e-10) << g.text(r == &by_element);
      EXPECT_LT(r->worst_closure(), 1e-10) << g.text(r == &by_element);
      EXPECT_LT(r->sup.residual, 1e-10) << g.text(r == &by_element);
    }
    // The same structure numbered either way: the same reactions, except that a load on a
    // support goes into its reaction in the node form, while the element form drops it
    // (it names no slot there).
    int ndofs = 0;
    const auto eq = g.numbering(ndofs);
    std::vector<double> on_support(g.xy.size() * 3, 0.0);
    for (const auto& p : g.loads.nodal) {
      if (eq[p.node - 1][p.slot - 1] == 0) {
        on_support[(p.node - 1) * 3 + (p.slot - 1)] += p.value;
        ++dropped;
      }
    }
    double scale = 1.0;
    for (double v : by_element.sup.reaction) scale = std::fmax(scale, std::fabs(v));
    for (std::size_t n = 1; n <= g.xy.size(); ++n) {
      for (int k = 1; k <= (beam ? 3 : 2); ++k) {
        const double a = by_node.reaction(static_cast<int>(n), k);
        const double b = by_element.reaction(static_cast<int>(n), k);
        ASSERT_EQ(std::isnan(a), std::isnan(b)) << "node " << n << " slot " << k;
        if (!std::isnan(a)) {
          EXPECT_NEAR(b - on_support[(n - 1) * 3 + (k - 1)], a, 1e-12 * scale);
        }
      }
    }
    hinged += g.codes.back() == "AB1";
  }
  // The generator reached every kind of model it is meant to.
  EXPECT_GT(hinged, 10);
  EXPECT_GT(dropped, 10);
}

}  // namespace
}  // namespace corvane::testing

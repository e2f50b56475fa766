// Hundreds of generated frames and trusses, each written in both forms of the equation
// numbering: every solution is in equilibrium as a whole and every member closes on its end
// forces at B to 1e-10, and the two forms give the same reactions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>

#include "solved_model.h"

namespace corvane::testing {
namespace {

// One generated structure, and its input text in either numbering form.
struct Generated {
  bool beam = true;
  std::vector<std::array<double, 2>> xy;
  std::vector<std::array<int, 3>> members;  // node A, node B, section type
  std::vector<std::array<double, 2>> sections;
  std::vector<std::string> codes;           // DOF code of each node
  std::vector<std::string> member_loads;    // "GBL : …" or "LCL : …" lines without "ELE= e"
  std::vector<int> member_load_element;
  struct NodalLoad {
    int node, slot;
    double value;
  };
  std::vector<NodalLoad> nodal_loads;

  // The equations of node n's slots, numbered as the node form numbers them (file order,
  // X before Y before rotation, a link letter taking a number where it first occurs).
  std::vector<std::array<int, 3>> numbering(int& ndofs) const {
    std::vector<std::array<int, 3>> eq(xy.size(), {0, 0, 0});
    std::map<char, int> links;
    ndofs = 0;
    for (std::size_t n = 0; n < xy.size(); ++n) {
      for (int k = 0; k < 3; ++k) {
        const char c = codes[n][k];
        if (c == '1') eq[n][k] = ++ndofs;
        if (c >= 'A' && c <= 'C') {
          if (links.count(c) == 0) links[c] = ++ndofs;
          eq[n][k] = links[c];
        }
      }
    }
    return eq;
  }

  std::string text(bool element_form) const {
    std::ostringstream node, ele, sectyp, dof, load;
    node.precision(17);
    sectyp.precision(17);
    load.precision(17);
    for (std::size_t n = 0; n < xy.size(); ++n) {
      node << "NODE= " << n + 1 << " : " << xy[n][0] << " " << xy[n][1] << "\n";
    }
    for (std::size_t e = 0; e < members.size(); ++e) {
      ele << "ELE= " << e + 1 << " : " << members[e][0] << " " << members[e][1] << " : "
          << members[e][2] << "\n";
    }
    for (std::size_t t = 0; t < sections.size(); ++t) {
      sectyp << "TYP= " << t + 1 << " : " << sections[t][0] << " " << sections[t][1] << "\n";
    }
    int ndofs = 0;
    const auto eq = numbering(ndofs);
    const int slots = beam ? 3 : 2;
    if (element_form) {
      for (std::size_t e = 0; e < members.size(); ++e) {
        dof << "ELE= " << e + 1 << " :";
        for (int end = 0; end < 2; ++end) {
          for (int k = 0; k < slots; ++k) dof << " " << eq[members[e][end] - 1][k];
        }
        dof << "\n";
      }
    } else {
      for (std::size_t n = 0; n < xy.size(); ++n) dof << "NODE= " << n + 1 << " : " << codes[n] << "\n";
    }
    for (const NodalLoad& p : nodal_loads) {
      if (element_form) load << "NEQ= " << eq[p.node - 1][p.slot - 1] << " : " << p.value << "\n";
      else load << "NODE= " << p.node << " : " << p.slot << " : " << p.value << "\n";
    }
    for (std::size_t i = 0; i < member_loads.size(); ++i) {
      load << "ELE= " << member_load_element[i] << " " << member_loads[i] << "\n";
    }
    return model_file(beam ? "B2D_LIN" : "T2D_LIN", static_cast<int>(xy.size()),
                      static_cast<int>(members.size()), static_cast<int>(sections.size()),
                      node.str(), ele.str(), sectyp.str(), dof.str(), load.str(),
                      element_form ? 1 : 0);
  }
};

// A frame (rigid joints, fixed or pinned feet, now and then a hinge of linked slots in a
// beam) or a braced truss (pinned feet), bays and storeys of random size, nodes shifted a
// little off the grid, random nodal and member loads.
Generated generate(std::mt19937& gen, bool beam) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  auto pick = [&](double a, double b) { return a + (b - a) * u(gen); };
  Generated g;
  g.beam = beam;
  const int bays = 1 + static_cast<int>(gen() % 3), storeys = 1 + static_cast<int>(gen() % 3);
  const bool hinge = beam && gen() % 3 == 0;
  const bool fixed_feet = !beam || hinge || gen() % 2 == 0;
  auto node = [&](int floor, int bay) { return floor * (bays + 1) + bay + 1; };
  for (int f = 0; f <= storeys; ++f) {
    for (int b = 0; b <= bays; ++b) {
      g.xy.push_back({b * 5.0 + (b > 0 ? pick(-0.8, 0.8) : 0.0),
                      f * 3.5 + (f > 0 ? pick(-0.5, 0.5) : 0.0)});
      g.codes.push_back(f == 0 ? (beam && !fixed_feet ? "001" : "000") : (beam ? "111" : "110"));
    }
  }
  g.sections = {{pick(2e5, 2e6), beam ? pick(2e3, 2e4) : 0.0}, {pick(2e5, 2e6), beam ? pick(2e3, 2e4) : 0.0}};
  for (int f = 1; f <= storeys; ++f) {
    for (int b = 0; b <= bays; ++b) g.members.push_back({node(f - 1, b), node(f, b), 1});
    for (int b = 0; b < bays; ++b) {
      g.members.push_back({node(f, b), node(f, b + 1), 2});
      if (!beam) g.members.push_back({node(f - 1, b), node(f, b + 1), 1});
    }
  }
  if (hinge) {
    // The last beam's end B moves to a node of its own at the same point, its X and Y linked
    // to those of the column head, its rotation free.
    const int head = node(storeys, bays);
    g.xy.push_back(g.xy[head - 1]);
    g.codes[head - 1] = "AB1";
    g.codes.push_back("AB1");
    for (auto it = g.members.rbegin(); it != g.members.rend(); ++it) {
      if ((*it)[1] == head && (*it)[2] == 2) {
        (*it)[1] = static_cast<int>(g.xy.size());
        break;
      }
    }
  }
  const int nodes = static_cast<int>(g.xy.size());
  const int loads = 1 + static_cast<int>(gen() % 5);
  for (int i = 0; i < loads; ++i) {
    const int n = 1 + static_cast<int>(gen() % nodes);
    g.nodal_loads.push_back({n, 1 + static_cast<int>(gen() % (beam ? 3 : 2)), pick(-50, 50)});
  }
  if (beam) {
    std::ostringstream line;
    line.precision(17);
    const int member_loads = static_cast<int>(gen() % 4);
    for (int i = 0; i < member_loads; ++i) {
      line.str("");
      line << (gen() % 2 == 0 ? "GBL : " : "LCL : ") << pick(-20, 20) << " " << pick(-20, 20)
           << " " << pick(-20, 20) << " " << pick(-20, 20);
      g.member_loads.push_back(line.str());
      g.member_load_element.push_back(1 + static_cast<int>(gen() % g.members.size()));
    }
  }
  return g;
}

// The same structures made awkward for the checks: turned through an angle whose cosine or
// sine is round-off (nodes at x = 1e-8 and less from polar coordinates), and given members
// where a quantity is zero up to round-off: a frame gets cantilever stubs, unloaded, loaded
// along their axis or across it; a truss an unloaded joint held by two bars, whose forces
// are zero.
enum class Awkward { unloaded, along, across };

Generated generate_awkward(std::mt19937& gen, bool beam, int& stubs) {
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
        g.nodal_loads.push_back({tip, 1, P * std::cos(a)});
        g.nodal_loads.push_back({tip, 2, P * std::sin(a)});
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
  return g;
}

TEST(GeneratedModels, NoFalseAlarmWhereAQuantityIsZeroUpToRoundOff) {
  // A thousand awkward models, all of whose numbers are right: not one may miss a check.
  std::mt19937 gen(2211);
  int stubs = 0, alarms = 0, closure_alarms = 0, equilibrium_alarms = 0;
  std::string first;  // the first model that alarms
  for (int i = 0; i < 1000; ++i) {
    const bool beam = i % 2 == 0;
    const Generated g = generate_awkward(gen, beam, stubs);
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
    for (const auto& p : g.nodal_loads) {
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

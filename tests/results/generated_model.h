// Generated frames and trusses for the tests on many models: a structure of bays and storeys
// with random geometry, sections and loads, written as an input text in either form of the
// equation numbering.
#pragma once

#include <array>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "solved_model.h"

namespace corvane::testing {

// One generated structure, and its input text in either numbering form.
struct Generated {
  bool beam = true;
  std::vector<std::array<double, 2>> xy;
  std::vector<std::array<int, 3>> members;  // node A, node B, section type
  std::vector<std::array<double, 2>> sections;
  std::vector<std::string> codes;           // DOF code of each node
  struct NodalLoad {
    int node, slot;
    double value;
  };
  struct MemberLoad {
    int element;
    bool global;  // GBL, else LCL
    double v[4];
  };
  // The loads of one case.
  struct Loads {
    std::vector<NodalLoad> nodal;
    std::vector<MemberLoad> member;
  };
  Loads loads;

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
    std::ostringstream node, ele, sectyp, dof;
    node.precision(17);
    sectyp.precision(17);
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
    return model_file(beam ? "B2D_LIN" : "T2D_LIN", static_cast<int>(xy.size()),
                      static_cast<int>(members.size()), static_cast<int>(sections.size()),
                      node.str(), ele.str(), sectyp.str(), dof.str(),
                      (load_text.empty() ? lines(loads, element_form) : load_text),
                      element_form ? 1 : 0, after_load);
  }

  /// The load lines of `l`, each value times `factor`. With `split` a member load takes two
  /// lines, its values at A on the first and those at B on the second, so that a line holds
  /// every digit of its values within the 80 columns that are read.
  std::string lines(const Loads& l, bool element_form, double factor = 1.0, bool split = false) const {
    std::ostringstream load;
    load.precision(17);
    int ndofs = 0;
    const auto eq = numbering(ndofs);
    for (const NodalLoad& p : l.nodal) {
      if (element_form) load << "NEQ= " << eq[p.node - 1][p.slot - 1] << " : " << factor * p.value << "\n";
      else load << "NODE= " << p.node << " : " << p.slot << " : " << factor * p.value << "\n";
    }
    for (const MemberLoad& w : l.member) {
      const char* kind = w.global ? " GBL : " : " LCL : ";
      if (split) {
        load << "ELE= " << w.element << kind << factor * w.v[0] << " " << factor * w.v[1]
             << " 0 0\nELE= " << w.element << kind << "0 0 " << factor * w.v[2] << " "
             << factor * w.v[3] << "\n";
      } else {
        load << "ELE= " << w.element << kind << factor * w.v[0] << " " << factor * w.v[1] << " "
             << factor * w.v[2] << " " << factor * w.v[3] << "\n";
      }
    }
    return load.str();
  }

  // What text() writes instead of the (LOAD) body of `loads` when not empty, and the sections
  // it writes between (LOAD) and (QUIT).
  std::string load_text, after_load;
};

/// Random nodal loads and, on a frame, member loads for the structure of `g`.
inline Generated::Loads random_loads(std::mt19937& gen, const Generated& g) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  auto pick = [&](double a, double b) { return a + (b - a) * u(gen); };
  Generated::Loads l;
  const int nodes = static_cast<int>(g.xy.size());
  const int loads = 1 + static_cast<int>(gen() % 5);
  for (int i = 0; i < loads; ++i) {
    const int n = 1 + static_cast<int>(gen() % nodes);
    l.nodal.push_back({n, 1 + static_cast<int>(gen() % (g.beam ? 3 : 2)), pick(-50, 50)});
  }
  if (g.beam) {
    const int member_loads = static_cast<int>(gen() % 4);
    for (int i = 0; i < member_loads; ++i) {
      // The order of the draws is that of the written line: kind, four values, element.
      Generated::MemberLoad w{};
      w.global = gen() % 2 == 0;
      for (double& v : w.v) v = pick(-20, 20);
      w.element = 1 + static_cast<int>(gen() % g.members.size());
      l.member.push_back(w);
    }
  }
  return l;
}

// A frame (rigid joints, fixed or pinned feet, now and then a hinge of linked slots in a
// beam) or a braced truss (pinned feet), bays and storeys of random size, nodes shifted a
// little off the grid, random nodal and member loads.
inline Generated generate(std::mt19937& gen, bool beam) {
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
  g.loads = random_loads(gen, g);
  return g;
}

}  // namespace corvane::testing

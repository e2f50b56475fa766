// Generated models for the tests of the solver: frames and trusses on a grid, numbered at
// random, in the node or the element form, with links and loads, and built to meet a fault.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace corvane::testing {

// What a generated model is built to meet.
enum class Fault { none, zero_pivot, tiny_first_pivot, negative_pivot, mechanism };

inline std::string fixed(double v) {
  std::ostringstream s;
  s.precision(6);
  s << std::fixed << v;
  return s.str();
}

// A model of one family on a grid of B bays and S storeys, its nodes numbered at random, its
// equations in the order of shuffled (DOF) lines or scattered over the elements, with linked
// DOFs, nodal and element loads, every listing and file switched on.
struct Generator {
  explicit Generator(std::uint32_t seed) : rng(seed) {}
  bool list_sysk = true;  // IPSYSK = 1: the listings of SYSK and its factors
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
  bool chance(double p) { return real(0.0, 1.0) < p; }

  std::string model(bool beam, bool element_form, Fault fault) {
    const int bays = pick(1, beam ? 8 : 11);
    const int storeys = pick(1, beam ? 7 : 8);
    const int per_floor = bays + 1;
    const int nodes = per_floor * (storeys + 1);
    std::vector<int> label(nodes);  // grid position -> node number
    for (int p = 0; p < nodes; ++p) label[p] = p + 1;
    std::shuffle(label.begin(), label.end(), rng);
    auto at = [&](int floor, int bay) { return label[floor * per_floor + bay]; };

    struct Member { int a, b, t; };
    std::vector<Member> members;
    auto add = [&](int a, int b, int t) {
      if (chance(0.3)) std::swap(a, b);
      members.push_back({a, b, t});
    };
    for (int f = 1; f <= storeys; ++f) {
      for (int c = 0; c <= bays; ++c) add(at(f - 1, c), at(f, c), 1);
      for (int c = 0; c < bays; ++c) {
        add(at(f, c), at(f, c + 1), 2);
        const bool brace = !beam || chance(0.15);
        if (brace && !(fault == Fault::mechanism && f == storeys && c == 0)) {
          add(at(f - 1, c), at(f, c + 1), 2);
        }
      }
    }
    for (int extra = pick(0, 2); extra > 0; --extra) {  // a long member: a column reaching far up
      const int a = pick(0, nodes - 1);
      const int b = pick(0, nodes - 1);
      if (a / per_floor != b / per_floor && a % per_floor != b % per_floor) {
        add(label[a], label[b], 2);
      }
    }
    // An extra node: one that no member reaches (a zero pivot in a frame), or one that only a
    // member of no stiffness to speak of holds, numbered first (a first-row pivot under 1.0E-16).
    const int extra_node = (beam && fault == Fault::zero_pivot) || fault == Fault::tiny_first_pivot
                               ? nodes + 1 : 0;
    const int tiny_node = fault == Fault::tiny_first_pivot ? extra_node : 0;

    // The DOF codes by grid position.
    std::vector<std::string> code(nodes, beam ? "111" : "110");
    for (int c = 0; c <= bays; ++c) {
      const char* base[] = {"000", beam ? "001" : "010", "000"};
      code[c] = base[pick(0, 2)];
    }
    if (fault == Fault::zero_pivot) {
      // A truss node with a rotation equation no bar has, or a frame node no member reaches.
      if (!beam) {
        code[pick(per_floor, nodes - 1)] = "111";
      }
    }
    if (chance(0.5)) {  // a rigid floor: X displacements of some nodes of one floor linked
      const int f = pick(1, storeys);
      for (int c = 0; c <= bays; ++c) {
        if (chance(0.5)) code[f * per_floor + c][0] = 'A';
      }
    }
    if (beam && chance(0.3)) {  // two rotations tied together
      code[pick(per_floor, nodes - 1)][2] = 'B';
      code[pick(per_floor, nodes - 1)][2] = 'B';
    }

    // Equation numbers as (DOF) hands them out in file order, then by element.
    std::vector<int> order(nodes);
    for (int p = 0; p < nodes; ++p) order[p] = p;
    std::shuffle(order.begin(), order.end(), rng);
    const int total_nodes = nodes + (extra_node != 0 ? 1 : 0);
    std::vector<std::array<int, 3>> neq(total_nodes + 1, {0, 0, 0});
    int ndofs = 0;
    int link[3] = {0, 0, 0};
    std::vector<std::pair<int, std::string>> dof_lines;
    const std::string extra_code = beam ? "111" : "110";
    if (tiny_node != 0) {
      for (int k = 0; k < (beam ? 3 : 2); ++k) neq[tiny_node][k] = ++ndofs;
      dof_lines.push_back({tiny_node, extra_code});
    }
    for (int p : order) {
      const int n = label[p];
      for (int k = 0; k < 3; ++k) {
        const char ch = code[p][k];
        if (ch == '1') neq[n][k] = ++ndofs;
        if (ch >= 'A' && ch <= 'C') {
          if (link[ch - 'A'] == 0) link[ch - 'A'] = ++ndofs;
          neq[n][k] = link[ch - 'A'];
        }
      }
      dof_lines.push_back({n, code[p]});
    }
    if (extra_node != 0 && tiny_node == 0) {
      for (int k = 0; k < 3; ++k) neq[extra_node][k] = ++ndofs;
      dof_lines.push_back({extra_node, extra_code});
    }
    // The element form scatters the numbers: a random renumbering of the equations.
    std::vector<int> renumber(ndofs + 1);
    for (int q = 0; q <= ndofs; ++q) renumber[q] = q;
    // (The equations of the tiny member's node stay first.)
    const int keep = tiny_node != 0 ? (beam ? 3 : 2) : 0;
    if (element_form) std::shuffle(renumber.begin() + 1 + keep, renumber.end(), rng);

    const int ments = static_cast<int>(members.size()) + (tiny_node != 0 ? 1 : 0);
    std::ostringstream t;
    t << "(MEMO)\ngenerated model\nEND\n(SYSTEM)\nELE_LIB = " << (beam ? "B2D_LIN" : "T2D_LIN")
      << "\nMENTS = " << ments << "\nNODES = " << total_nodes << "\nNSECTS = 3\nINPNEQ = "
      << (element_form ? 1 : 0)
      << "\nIPHIDN = 1\nIPSYSK = " << (list_sysk ? 1 : 0)
      << "\nIPELEK = 1\nIPPVEC = 1\nIPSOLV = 1\nICGINI = 1\n"
         "ICGDEF = 1\nICGXLS = 1\nNCGDEF = 4\nEND\n(NODE)\n";
    for (int n = 1; n <= total_nodes; ++n) {
      double x = 0.0, y = 0.0;
      if (n == extra_node) {
        x = -3.0;
        y = 1.0;
      } else {
        const int p = static_cast<int>(std::find(label.begin(), label.end(), n) - label.begin());
        x = 6.0 * (p % per_floor) + (p >= per_floor ? 0.25 * pick(0, 2) : 0.0);
        y = 3.5 * (p / per_floor);
      }
      t << "NODE= " << n << " : " << fixed(x) << " " << fixed(y) << "\n";
    }
    t << "END\n(ELE)\n";
    std::vector<int> ele_order(ments);
    for (int e = 0; e < ments; ++e) ele_order[e] = e;
    std::shuffle(ele_order.begin(), ele_order.end(), rng);
    auto member = [&](int e) -> Member {
      if (e < static_cast<int>(members.size())) return members[e];
      return {tiny_node, label[0], 3};  // the tiny member, down to a base node
    };
    for (int e : ele_order) {
      const Member mb = member(e);
      t << "ELE= " << e + 1 << " : " << mb.a << " " << mb.b << " : " << mb.t << "\n";
    }
    const double ea1 = fault == Fault::negative_pivot ? -2.0e5 : 2.0e5;
    t << "END\n(SECTYP)\nTYP= 1 : " << ea1 << " 3.0E3\nTYP= 2 : 1.5E5 " << real(1.0e3, 5.0e3)
      << "\nTYP= 3 : " << (tiny_node != 0 ? "1.0E-20 1.0E-20" : "1.0E5 2.0E3") << "\nEND\n(DOF)\n";
    if (element_form) {
      for (int e : ele_order) {
        const Member mb = member(e);
        t << "ELE= " << e + 1 << " :";
        for (int n : {mb.a, mb.b}) {
          for (int k = 0; k < (beam ? 3 : 2); ++k) t << " " << renumber[neq[n][k]];
        }
        t << "\n";
      }
    } else {
      // The (DOF) lines are written in the order that handed out the numbers above.
      for (const auto& [n, c] : dof_lines) t << "NODE= " << n << " : " << c << "\n";
    }
    t << "END\n(LOAD)\n";
    for (int c = 0; c <= bays; ++c) {
      const int n = at(storeys, c);
      if (element_form) {
        const int q = renumber[neq[n][0]];
        if (q != 0) t << "NEQ= " << q << " : " << fixed(real(-5.0, 20.0)) << "\n";
      } else {
        t << "NODE= " << n << " : 1 : " << fixed(real(-5.0, 20.0)) << "\n";
        if (chance(0.3)) t << "NODE= " << n << " : 2 : " << fixed(real(-30.0, 0.0)) << "\n";
      }
    }
    if (beam) {
      for (int e = 0; e < static_cast<int>(members.size()); ++e) {
        if (chance(0.4)) {
          t << "ELE= " << e + 1 << (chance(0.5) ? " GBL : " : " LCL : ") << fixed(real(-2, 2))
            << " " << fixed(real(-9, 0)) << " " << fixed(real(-2, 2)) << " "
            << fixed(real(-9, 0)) << "\n";
        }
      }
    }
    t << "END\n(QUIT)\n";
    return t.str();
  }

  std::mt19937 rng;
};

}  // namespace corvane::testing

// READ_LOAD, and the report's listing of the load vector it fills.
#include "input/load.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "elements/beam_loads.h"
#include "elements/member_axes.h"
#include "elements/span_loads.h"
#include "input/fields.h"
#include "input/line_reader.h"
#include "input/load_lines.h"
#include "io/report.h"
#include "model/thresholds.h"

namespace corvane {

namespace {

// Adds one element load line's four values to row e of `table`.
void add_element_load(Session& s, const std::string& line, Table2<double>& table,
                      std::string_view section) {
  int iend = 0;
  const int e = in_range(s, get_int(s, field_after(s, line, "=", iend)), s.m.MENTS,
                         " error: element# out of range/" + std::string(section),
                         std::string(section) + " section: element");
  iend = index_of(line, ":");
  for (int j = 1; j <= 4; ++j) {
    const double v = get_real(s, next_field(s, line, iend));
    table(e, j) += v;
  }
}

// Adds `value` to PVEC(eq) when eq is an equation; a load on no equation is dropped.
void add_load(const Model& m, LoadState& ls, int eq, double value) {
  if (eq >= 1 && eq <= m.NDOFS) ls.PVEC(eq) += value;
}

// The loads of every member along it in member axes: its load lines and, with GRAV=, its
// self-weight; a truss bar's weight goes half to each end node as nodal loads. The weights
// have been checked (check_self_weight).
void add_spans_and_self_weight(const Model& m, LoadState& ls) {
  if (ls.MEMBER_LOADS.empty() && ls.GRAVITY.empty()) return;
  ls.SPANS.assign(static_cast<std::size_t>(m.MENTS), {});
  for (const MemberLoadLine& l : ls.MEMBER_LOADS) ls.SPANS[l.e - 1].push_back(l.load);
  if (ls.GRAVITY.empty()) return;
  double gx = 0.0, gy = 0.0;
  for (const Gravity& g : ls.GRAVITY) {
    gx += g.gx;
    gy += g.gy;
  }
  const bool beam = m.family() == Family::beam;
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    const int t = m.IESECT(e);
    const double w = m.WEIGHT_GIVEN.empty() ? 0.0 : m.WEIGHT[t - 1];
    const MemberAxes g = member_axes(m, m.IENODE(e, 1), m.IENODE(e, 2));
    if (beam) {
      SpanLoad l;
      l.point = false;
      l.a = 0.0;
      l.b = g.L;
      to_member_axes(g.cos, g.sin, w * gx, w * gy, l.pa, l.qa);
      l.pb = l.pa;
      l.qb = l.qa;
      ls.SPANS[e - 1].push_back(l);
      continue;
    }
    const double half[2] = {0.5 * w * g.L * gx, 0.5 * w * g.L * gy};
    for (int end = 0; end < 2; ++end) {
      const int n = m.IENODE(e, end + 1);
      for (int k = 1; k <= 2; ++k) {
        if (half[k - 1] == 0.0) continue;
        // The load stands on the node also in the element form: at a restrained end the
        // support carries it.
        const int eq = m.INPNEQ == 1 ? m.NEQELE(e, 2 * end + k) : m.NEQNOD(n, k);
        add_load(m, ls, eq, half[k - 1]);
        ls.POINT_LOADS.push_back({n, k, eq, half[k - 1]});
      }
    }
  }
}

// At a skewed node the equations are those of the turned slots: the nodal loads there,
// given in global axes, and the equivalent loads of the member ends there are turned onto
// them (a component on a restrained turned slot goes to its support).
void turn_loads_to_node_axes(const Model& m, LoadState& ls) {
  const bool beam = m.family() == Family::beam;
  for (const Model::Skew& sk : m.SKEWS) {
    const int n = sk.node;
    double gx = 0.0, gy = 0.0;
    for (const PointLoad& p : ls.POINT_LOADS) {
      if (p.node != n) continue;
      if (p.slot == 1) gx += p.value;
      if (p.slot == 2) gy += p.value;
    }
    if (beam) {
      for (std::int64_t e = 1; e <= m.MENTS; ++e) {
        for (int end = 0; end < 2; ++end) {
          if (m.IENODE(e, end + 1) != n) continue;
          gx -= ls.EQVLOAD(e, 3 * end + 1);
          gy -= ls.EQVLOAD(e, 3 * end + 2);
        }
      }
    }
    const int q1 = m.NEQNOD(n, 1), q2 = m.NEQNOD(n, 2);
    if (q1 >= 1 && q1 <= m.NDOFS) ls.PVEC(q1) += (sk.cos * gx + sk.sin * gy) - gx;
    if (q2 >= 1 && q2 <= m.NDOFS) ls.PVEC(q2) += (-sk.sin * gx + sk.cos * gy) - gy;
  }
}

}  // namespace

void check_self_weight(Session& s, const LoadState& ls) {
  const Model& m = s.m;
  if (ls.GRAVITY.empty()) return;
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    const int t = m.IESECT(e);
    if (m.WEIGHT_GIVEN.empty() || m.WEIGHT_GIVEN[t - 1] == 0) {
      stop(s, " error: sectyp without weight/(LOAD)",
           "(LOAD) section: GRAV= needs the weight of section type " + std::to_string(t) +
               " (element " + std::to_string(e) + ") in a (WEIGHT) section",
           ls.GRAVITY.front().place);
    }
  }
}

void add_load_line(Session& s, std::string& line, LoadState& ls, std::string_view section) {
  Model& m = s.m;
  // The console message names the section at its end, the stop line at its start.
  const auto message = [&](const char* text) { return std::string(text) + std::string(section); };
  const auto what = [&](const char* text) { return std::string(section) + " section: " + text; };
  ++ls.load_lines;
  const bool beam = m.family() == Family::beam;
  const bool ele = contains(line, "ELE"), node = contains(line, "NODE"),
             neq = contains(line, "NEQ");
  int iend = 0;
  if (ele && !beam) {
    stop(s, message(" error: \"ELE=\" only for B2D_LIN/"),
         what("element loads are for beams (B2D_LIN) only; a truss takes nodal loads"));
  } else if (ele && contains(line, "GBL")) {
    add_element_load(s, line, ls.GBLLOAD, section);
  } else if (ele && contains(line, "LCL")) {
    add_element_load(s, line, ls.LCLLOAD, section);
  } else if (node && m.INPNEQ == 1) {
    stop(s, message(" error: \"NODE=\" not for INPNEQ=1/"),
         what("with INPNEQ = 1 loads are given on equations (NEQ=), not on nodes"));
  } else if (neq && m.INPNEQ == 0) {
    stop(s, message(" error: \"NEQ=\" not  for INPNEQ=0/"),
         what("loads on equations (NEQ=) need INPNEQ = 1; give them on nodes"));
  } else if (!node && !neq && !ele && read_load_line(s, line, ls)) {
    // a load along a member, a self-weight or a prescribed displacement, taken in by
    // add_equivalent_loads
  } else if (!node && !neq && !ele) {
    stop(s, message(" error: \"ELE=\"or\"NODE=\"or\"NEQ=\"missed/"),
         not_a_section_line(
             what("a load line is missing or misspelt (a blank line, or END missing)"), line));
  } else if (neq && m.INPNEQ == 1) {
    const int eq = get_int(s, field_after(s, line, "=", iend));
    const double value = get_real(s, field_after(s, line, ":", iend));
    add_load(m, ls, eq, value);
    ls.POINT_LOADS.push_back({0, 0, eq, value});
  } else if (node && m.INPNEQ == 0) {
    const int n = in_range(s, get_int(s, field_after(s, line, "=", iend)), m.NODES,
                           message(" error: node# out of range/"), what("node"));
    const int k = in_range(s, get_int(s, field_after(s, line, ":", iend)), 3,
                           message(" error: dof# out of range/"), what("node slot"));
    // The value follows the DOF number, after a second ":" or without one.
    blank_through(line, iend);
    const double value = get_real(s, field_after(s, line, ":", iend));
    add_load(m, ls, m.NEQNOD(n, k), value);
    ls.POINT_LOADS.push_back({n, k, m.NEQNOD(n, k), value});
  } else {
    stop(s, message(" error: line not acceptable /"),
         what("an element load line needs GBL (global axes) or LCL (member axes)"));
  }
}

void add_equivalent_loads(const Model& m, LoadState& ls) {
  if (!ls.PRESCRIBED.empty()) {
    ls.PRESCRIBED_AT.assign(static_cast<std::size_t>(m.NODES) * 3, 0.0);
    for (const Prescribed& p : ls.PRESCRIBED) {
      ls.PRESCRIBED_AT[(p.node - 1) * 3 + (p.slot - 1)] = p.value;
    }
  }
  add_spans_and_self_weight(m, ls);
  if (m.family() != Family::beam) {
    turn_loads_to_node_axes(m, ls);
    return;
  }
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    put_eqv_gbl(m, ls, e, ls.GBLLOAD(e, 1), ls.GBLLOAD(e, 2), ls.GBLLOAD(e, 3), ls.GBLLOAD(e, 4));
    put_eqv_lcl(m, ls, e, ls.LCLLOAD(e, 1), ls.LCLLOAD(e, 2), ls.LCLLOAD(e, 3), ls.LCLLOAD(e, 4));
    put_eqv_spans(m, ls, e);
    condense_released_loads(m, ls, e);
    for (int j = 1; j <= m.NDOFEL; ++j) {
      const int q = m.NEQELE(e, j);
      if (q >= 1 && q <= m.NDOFS) ls.PVEC(q) -= ls.EQVLOAD(e, j);
    }
  }
  turn_loads_to_node_axes(m, ls);
}

void read_load(Session& s, InputFile& in) {
  Model& m = s.m;
  LoadState& ls = m.case1();
  read_header(s, in, "(LOAD)", " error:(LOAD) missed !", "(LOAD) being processed");
  std::string line;
  ls.line = in.line_number();
  while (read_section_line(in, line)) add_load_line(s, line, ls, "(LOAD)");
}

void complete_loads(Session& s) {
  Model& m = s.m;
  LoadState& ls = m.case1();
  check_self_weight(s, ls);
  add_equivalent_loads(m, ls);

  static const Layout entry{"\" nonzero PVEC(\",I5,\") = \",E14.5"};
  std::int64_t count = 1;
  for (std::int64_t i = 1; i <= m.NDOFS; ++i) {
    if (std::fabs(ls.PVEC(i)) > kSingle1Em16) {
      ++count;
      s.con.put(entry, {i, ls.PVEC(i)});
      if (m.INWAIT != 0 && count % 21 == 0) wait_enter(s);
    }
  }
}

void list_load_vector(Session& s) {
  const Model& m = s.m;
  const LoadState& ls = m.case1();
  static const Layout load{"TR5,\" load vector(\",I6,\")= \",E12.5"};
  open_outfile(s);
  s.out.list({"   +----- Load Vector in Stiffness Equations ------+"});
  for (std::int64_t i = 1; i <= m.NDOFS; ++i) {
    if (std::fabs(ls.PVEC(i)) >= kSingle1Em16) s.out.put(load, {i, ls.PVEC(i)});
  }
  close_outfile(s);
}

}  // namespace corvane

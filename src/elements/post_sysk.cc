// Member end forces from the solved degrees of freedom, to the console and the report.
//
// The end forces are in global axes and in the element's DOF order: the element matrix times
// the element's DOF values, started from the fixed-end forces of the element loads for a beam.
// The store keeps one element matrix only, so every element's matrix is formed again here.
#include "elements/post_sysk.h"

#include <cmath>
#include <string>
#include <vector>

#include "elements/element.h"
#include "elements/member_axes.h"
#include "io/report.h"

namespace corvane {

namespace {

// Notes the first element with an end force that is not finite.
void note_force(int e, double f, std::int64_t& first) {
  if (first == 0 && !std::isfinite(f)) first = e;
}

// The value the end force lists give DOF i of element e: its equation's value, or at a
// restrained slot its prescribed displacement (0.0 without one), in the node's own axes.
double listed_dof(const Model& m, const LoadState& ls, int e, int i) {
  const int k = m.NEQELE(e, i);
  if (k != 0 || ls.PRESCRIBED_AT.empty()) return dof_value(m, ls, k);
  const int ns = m.NDOFEL / 2;
  return ls.prescribed(m.IENODE(e, (i - 1) / ns + 1), (i - 1) % ns + 1);
}

void write_console_block(Session& s, const LoadState& ls, int e, std::int64_t& not_finite) {
  const Model& m = s.m;
  static const Layout head{
      "\"  +----- Nodal Forces for <\",I6,\" > --------------------------------------+\""};
  static const Layout row{
      "\"    row#\",I5,\" dof#\",I5,\":\",E11.4,\"  nodal force:\",E11.4"};
  s.con.put(head, {e});
  for (int i = 1; i <= m.NDOFEL; ++i) {
    const double f = ls.ENDFORCE(e, i);
    note_force(e, f, not_finite);
    const int k = m.NEQELE(e, i);
    s.con.put(row, {i, k, listed_dof(m, ls, e, i), f});
  }
}

void write_report_block(Session& s, const LoadState& ls, int e, bool matrix) {
  const Model& m = s.m;
  static const Layout head{
      "\" +---- Nodal Forces for <\",I6,\"> -------------------------------------------+\""};
  static const Layout matrix_head{"TR5,\"** element stiffness matrix **\""};
  static const Layout matrix_dofs{"TR5,\" dof#\",12I11"};
  static const Layout matrix_row{"TR10,12E11.4"};
  static const Layout row{
      "TR6,\"     row#:\",I6,\"  dof#:\",I6,\"  dof:\",E11.4,\" Nodal Force:\",E11.4"};
  static const Layout axial{"\"    Axial Force in Truss Element: (+) for Tension :\",E11.4"};

  FileChannel& r = s.out;
  r.put(head, {e});
  if (matrix && m.IPELEK != 0) {
    r.put(matrix_head, {});
    std::vector<Item> items;
    for (int j = 1; j <= m.NDOFEL; ++j) items.emplace_back(m.NEQELE(e, j));
    r.put(matrix_dofs, std::span<const Item>(items));
    for (int i = 1; i <= m.NDOFEL; ++i) {
      items.clear();
      for (int j = 1; j <= m.NDOFEL; ++j) items.emplace_back(m.ELEK(i, j));
      r.put(matrix_row, std::span<const Item>(items));
    }
  }

  const MemberAxes g = member_axes(m, m.IENODE(e, 1), m.IENODE(e, 2));
  double n = 0.0;  // axial force, positive in tension
  for (int i = 1; i <= m.NDOFEL; ++i) {
    const double f = ls.ENDFORCE(e, i);
    const int k = m.NEQELE(e, i);
    if (i == 1) n = n - g.cos * f;
    if (i == 2) n = n - g.sin * f;
    r.put(row, {i, k, listed_dof(m, ls, e, i), f});
  }
  if (m.family() == Family::truss) r.put(axial, {n});
}

}  // namespace

double node_value(const Model& m, const LoadState& ls, int n, int k) {
  const Model::Skew* sk = k <= 2 ? m.skew(n) : nullptr;
  if (sk == nullptr) return slot_value(m, ls, n, k);
  const double u1 = slot_value(m, ls, n, 1), u2 = slot_value(m, ls, n, 2);
  return k == 1 ? sk->cos * u1 - sk->sin * u2 : sk->sin * u1 + sk->cos * u2;
}

// The products are added in the order of the element's DOFs.
double end_force(const Model& m, const LoadState& ls, int e, int i) {
  double f = m.family() == Family::beam ? ls.EQVLOAD(e, i) : 0.0;
  if (!ls.PRESCRIBED_AT.empty() || !m.SKEW_OF.empty()) {
    for (int j = 1; j <= m.NDOFEL; ++j) f = f + m.ELEK(i, j) * element_dof(m, ls, e, j);
    return f;
  }
  for (int j = 1; j <= m.NDOFEL; ++j) {
    const int kj = m.NEQELE(e, j);
    if (kj >= 1 && kj <= m.NDOFS) f = f + m.ELEK(i, j) * ls.TTLDOF(kj);
  }
  return f;
}

void post_sysk(Session& s) {
  Model& m = s.m;
  LoadState& ls = m.case1();
  std::int64_t not_finite = 0;  // the first element with an end force that is not finite
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    s.element = e;  // a stop inside names this element
    element_matrix(s, e, " error ; ELE_LIB NOT identified /POST_SYSK ");
    for (int i = 1; i <= m.NDOFEL; ++i) ls.ENDFORCE(e, i) = end_force(m, ls, e, i);

    write_console_block(s, ls, e, not_finite);
    open_outfile(s);
    write_report_block(s, ls, e, true);
    close_outfile(s);
  }
  s.element = 0;
  warn_not_finite_results(s, ls, not_finite);
}

void recover_further_cases(Session& s) {
  Model& m = s.m;
  std::vector<std::int64_t> not_finite(static_cast<std::size_t>(m.NCASES), 0);
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    s.element = e;
    element_matrix(s, e, " error ; ELE_LIB NOT identified /POST_SYSK ");
    for (int k = 2; k <= m.NCASES; ++k) {
      LoadState& ls = m.STATES[static_cast<std::size_t>(k - 1)];
      for (int i = 1; i <= m.NDOFEL; ++i) {
        ls.ENDFORCE(e, i) = end_force(m, ls, e, i);
        note_force(e, ls.ENDFORCE(e, i), not_finite[static_cast<std::size_t>(k - 1)]);
      }
    }
  }
  s.element = 0;
  for (int k = 2; k <= m.NCASES; ++k) {
    warn_not_finite_results(s, m.STATES[static_cast<std::size_t>(k - 1)],
                            not_finite[static_cast<std::size_t>(k - 1)]);
  }
}

std::string state_name(const LoadState& ls) {
  return (ls.combination() ? "combination " : "case ") + std::to_string(ls.number);
}

void list_end_forces(Session& s, const LoadState& ls) {
  for (std::int64_t e = 1; e <= s.m.MENTS; ++e) write_report_block(s, ls, static_cast<int>(e), false);
}

void warn_not_finite_results(Session& s, const LoadState& ls, std::int64_t element) {
  const Model& m = s.m;
  // Case 1 is the run's own solution; a further state is named.
  const std::string of = &ls == &m.case1() ? "" : " of " + state_name(ls);
  std::string what;
  for (std::int64_t i = 1; i <= m.NDOFS && what.empty(); ++i) {
    if (!std::isfinite(ls.TTLDOF(i))) what = "the solution" + of + " is not finite " + equation_place(m, i);
  }
  if (what.empty() && element != 0) {
    what = "the end forces" + of + " of " + element_place(m, element) + " are not finite";
  }
  if (what.empty()) return;
  s.results_not_finite = true;
  s.io.error_line("corvane: warning: " + what + "; the results are not valid");
}

}  // namespace corvane

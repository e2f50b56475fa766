// Member end forces from the solved degrees of freedom.
#pragma once

#include <string>

#include "io/session.h"

namespace corvane {

/// The value in load state `ls` of the DOF with equation number k: TTLDOF(k) when k is an
/// equation, else 0.0 (a restrained slot, or a number outside 1..NDOFS).
inline double dof_value(const Model& m, const LoadState& ls, int k) {
  return k >= 1 && k <= m.NDOFS ? ls.TTLDOF(k) : 0.0;
}

/// The value in load state `ls` of slot k of node n (node form) in the node's own axes: its
/// equation's value, or the prescribed value of a restrained slot (0.0 without one).
inline double slot_value(const Model& m, const LoadState& ls, int n, int k) {
  const int q = m.NEQNOD(n, k);
  return q >= 1 && q <= m.NDOFS ? ls.TTLDOF(q) : ls.prescribed(n, k);
}
/// The value in `ls` of slot k of node n (node form) in global axes: slot_value, turned
/// back from the node's axes at a skewed node.
double node_value(const Model& m, const LoadState& ls, int n, int k);
/// The value in `ls` of DOF i of element e in global axes: dof_value of its equation, or,
/// when the model has prescribed displacements or skews, the node_value of its node and
/// slot.
inline double element_dof(const Model& m, const LoadState& ls, int e, int i) {
  if (ls.PRESCRIBED_AT.empty() && m.SKEW_OF.empty()) return dof_value(m, ls, m.NEQELE(e, i));
  const int ns = m.NDOFEL / 2;
  return node_value(m, ls, m.IENODE(e, (i - 1) / ns + 1), (i - 1) % ns + 1);
}

/// The end force of DOF i of element e in load state `ls`, ELEK holding the element's matrix:
/// the fixed-end force of a beam (0.0 for a truss) plus the products of the matrix row with
/// the DOF values (element_dof).
double end_force(const Model& m, const LoadState& ls, int e, int i);

/// Recovers the member end forces of case 1 into its ENDFORCE and writes them, element by
/// element, to the console and the report; then warns when the solution or an end force is
/// not finite (see warn_not_finite_results).
void post_sysk(Session& s);

/// Recovers the member end forces of cases 2 … NCASES into their ENDFORCE, forming each
/// element's matrix once for all of them; then warns for each case as post_sysk does.
void recover_further_cases(Session& s);
/// Writes the report's end-force blocks of every element for load state `ls`, in the layout
/// of case 1's (without the element matrices); the report must be open.
void list_end_forces(Session& s, const LoadState& ls);
/// "case 3" or "combination 2": the state as messages name it.
std::string state_name(const LoadState& ls);

/// When a value of the solution of `ls`, or an end force of the element `element` (0: none),
/// is not finite, marks the results so and writes one warning on standard error naming the
/// first such equation, else the element.
void warn_not_finite_results(Session& s, const LoadState& ls, std::int64_t element);

}  // namespace corvane

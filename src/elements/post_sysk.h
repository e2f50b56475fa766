// Member end forces from the solved degrees of freedom.
#pragma once

#include "io/session.h"

namespace corvane {

/// The value of the DOF with equation number k: TTLDOF(k) when k is an equation, else 0.0 (a
/// restrained slot, or a number outside 1..NDOFS).
inline double dof_value(const Model& m, int k) {
  return k >= 1 && k <= m.NDOFS ? m.TTLDOF(k) : 0.0;
}

/// The value of slot k of node n (node form) in the node's own axes: its equation's value,
/// or the prescribed value of a restrained slot (0.0 without one).
inline double slot_value(const Model& m, int n, int k) {
  const int q = m.NEQNOD(n, k);
  return q >= 1 && q <= m.NDOFS ? m.TTLDOF(q) : m.prescribed(n, k);
}
/// The value of slot k of node n (node form) in global axes: slot_value, turned back from
/// the node's axes at a skewed node.
double node_value(const Model& m, int n, int k);
/// The value of DOF i of element e in global axes: dof_value of its equation, or, when the
/// model has prescribed displacements or skews, the node_value of its node and slot.
inline double element_dof(const Model& m, int e, int i) {
  if (m.PRESCRIBED_AT.empty() && m.SKEW_OF.empty()) return dof_value(m, m.NEQELE(e, i));
  const int ns = m.NDOFEL / 2;
  return node_value(m, m.IENODE(e, (i - 1) / ns + 1), (i - 1) % ns + 1);
}

/// The end force of DOF i of element e, ELEK holding the element's matrix: the fixed-end
/// force of a beam (0.0 for a truss) plus the products of the matrix row with the DOF values
/// (element_dof).
double end_force(const Model& m, int e, int i);

/// Writes the member end forces of every element to the console and the report; then warns
/// when the solution or an end force is not finite (see warn_not_finite_results).
void post_sysk(Session& s);

/// When a value of TTLDOF, or an end force of the element `element` (0: none), is not
/// finite, marks the results so and writes one warning on standard error naming the first
/// such equation, else the element.
void warn_not_finite_results(Session& s, std::int64_t element);

}  // namespace corvane

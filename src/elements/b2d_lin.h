// The plane beam B2D_LIN: two nodes, axial and bending stiffness (no shear deformation), two
// translations and one rotation per node.
#pragma once

#include "io/session.h"

namespace corvane {

/// Writes the 6 × 6 stiffness matrix in global axes of the member from node A to node B with
/// axial stiffness `ea` and bending stiffness `ei` into ELEK; stops the run when the two
/// nodes coincide.
void b2d_lin(Session& s, double ea, double ei, int node_a, int node_b);

}  // namespace corvane

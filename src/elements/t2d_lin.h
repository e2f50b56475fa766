// The plane truss bar T2D_LIN: two pinned ends, axial stiffness only, two translations per node.
#pragma once

#include "io/session.h"

namespace corvane {

/// Writes the 4 × 4 stiffness matrix in global axes of the bar from node A to node B with
/// axial stiffness `ea` into ELEK; stops the run when the two nodes coincide.
void t2d_lin(Session& s, double ea, int node_a, int node_b);

}  // namespace corvane

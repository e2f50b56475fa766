// The (DOF) section: which degrees of freedom are free, restrained or linked, the equation
// numbering, and the second sizing of the model store.
#pragma once

#include "io/input_file.h"
#include "io/session.h"

namespace corvane {

/// Reads (DOF) in the node form (INPNEQ 0) or the element form (INPNEQ 1), numbers the
/// equations, sizes the load, solution and stiffness tables and echoes the numbering.
void read_dof(Session& s, InputFile& in);
/// Rewrites NEQELE from NEQNOD and the element end nodes.
void put_neqele(Session& s);

}  // namespace corvane

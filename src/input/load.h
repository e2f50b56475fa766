// The (LOAD) section: concentrated loads on node DOFs or equations, and distributed element
// loads in global or member axes turned into fixed-end forces and equivalent nodal loads.
#pragma once

#include "io/input_file.h"
#include "io/session.h"

namespace corvane {

/// Reads (LOAD) into PVEC, GBLLOAD and LCLLOAD, converts the element loads into EQVLOAD,
/// subtracts them from PVEC and lists the nonzero entries of PVEC.
void read_load(Session& s, InputFile& in);

}  // namespace corvane

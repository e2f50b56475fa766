// The (LOAD) section: concentrated loads on node DOFs or equations, and distributed element
// loads in global or member axes turned into fixed-end forces and equivalent nodal loads; and
// the report's listing of the load vector it fills.
#pragma once

#include "io/input_file.h"
#include "io/session.h"

namespace corvane {

/// Reads (LOAD) into PVEC, GBLLOAD and LCLLOAD, converts the element loads into EQVLOAD,
/// subtracts them from PVEC and lists the nonzero entries of PVEC.
void read_load(Session& s, InputFile& in);
/// Completes the loads once every section after (LOAD) is read: the self-weight, the
/// fixed-end forces of every beam member (whole-member, along-member and self-weight loads,
/// condensed for its releases) taken into the load vector, which the console then lists.
void complete_loads(Session& s);
/// Writes the report block of the load vector PVEC: its heading and the entries of magnitude
/// 1.0E-16 (single precision) or more.
void list_load_vector(Session& s);

}  // namespace corvane

// The (LOAD) section: concentrated loads on node DOFs or equations, and distributed element
// loads in global or member axes turned into fixed-end forces and equivalent nodal loads; and
// the report's listing of the load vector it fills.
#pragma once

#include <string>
#include <string_view>

#include "io/input_file.h"
#include "io/session.h"

namespace corvane {

/// Reads (LOAD) into case 1's load state: its PVEC, GBLLOAD and LCLLOAD, converts the element
/// loads into EQVLOAD, subtracts them from PVEC and lists the nonzero entries of PVEC.
void read_load(Session& s, InputFile& in);
/// Adds one load line (a node or equation load, or an element load) to the load state `ls`
/// (the line is used up as its fields are read); stops on a line (LOAD) does not accept, the
/// messages naming `section`.
void add_load_line(Session& s, std::string& line, LoadState& ls, std::string_view section);
/// Converts the element loads of `ls` into fixed-end forces in its EQVLOAD and subtracts
/// them from its PVEC (a beam model; nothing for a truss).
void add_equivalent_loads(const Model& m, LoadState& ls);
/// Writes the report block of case 1's load vector PVEC: its heading and the entries of
/// magnitude 1.0E-16 (single precision) or more.
void list_load_vector(Session& s);

}  // namespace corvane

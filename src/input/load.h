// The (LOAD) section: concentrated loads on node DOFs or equations, and distributed element
// loads in global or member axes turned into fixed-end forces and equivalent nodal loads; and
// the report's listing of the load vector it fills.
#pragma once

#include <string>
#include <string_view>

#include "io/input_file.h"
#include "io/session.h"

namespace corvane {

/// Reads the lines of (LOAD) into case 1's load state: its PVEC, GBLLOAD and LCLLOAD and the
/// lists of the other line forms.
void read_load(Session& s, InputFile& in);
/// Completes case 1's loads once the sections after (LOAD) are read (their releases and
/// weights belong to them): checks its self-weight, converts its element loads
/// (add_equivalent_loads) and lists the nonzero entries of PVEC on the console.
void complete_loads(Session& s);
/// Stops when `ls` has a GRAV= line and a member's section type has no weight in (WEIGHT),
/// naming the first GRAV= line. Run before add_equivalent_loads.
void check_self_weight(Session& s, const LoadState& ls);
/// Adds one load line (a node or equation load, or an element load) to the load state `ls`
/// (the line is used up as its fields are read); stops on a line (LOAD) does not accept, the
/// messages naming `section`.
void add_load_line(Session& s, std::string& line, LoadState& ls, std::string_view section);
/// Converts the element loads of `ls` into fixed-end forces in its EQVLOAD and subtracts
/// them from its PVEC (a beam model; nothing for a truss): whole-member loads, loads along
/// members and self-weight (a truss bar's weight as nodal loads), condensed for the
/// members' releases; and fills the table of its prescribed displacements. The (RELEASE)
/// and (WEIGHT) sections must have been read.
void add_equivalent_loads(const Model& m, LoadState& ls);
/// Writes the report block of case 1's load vector PVEC: its heading and the entries of
/// magnitude 1.0E-16 (single precision) or more.
void list_load_vector(Session& s);

}  // namespace corvane

// The (LOAD) section: concentrated loads on node DOFs or equations, and distributed element
// loads in global or member axes turned into fixed-end forces and equivalent nodal loads.
#pragma once

#include "io/input_file.h"
#include "io/session.h"

namespace corvane {

/// Reads (LOAD) into PVEC, GBLLOAD and LCLLOAD, converts the element loads into EQVLOAD,
/// subtracts them from PVEC and lists the nonzero entries of PVEC.
void read_load(Session& s, InputFile& in);
/// Adds to row e of EQVLOAD the fixed-end forces of a load PA, QA, PB, QB in global axes.
void put_eqv_gbl(Model& m, int e, double PA, double QA, double PB, double QB);
/// Adds to row e of EQVLOAD the fixed-end forces of a load pa, qa, pb, qb in member axes.
void put_eqv_lcl(Model& m, int e, double pa, double qa, double pb, double qb);

}  // namespace corvane

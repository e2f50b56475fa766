// Linear combinations of load cases: every table of the combination's load state formed by
// superposition of the cases' tables with their factors.
#pragma once

#include "model/model.h"

namespace corvane {

/// Forms the linear combination `c` (its terms set, every case it names solved and its end
/// forces recovered): creates its tables and sets each entry to the sum over the terms, in
/// their order, of factor times the case's entry: the loads (PVEC, GBLLOAD, LCLLOAD,
/// EQVLOAD, the prescribed displacements and the fixed-end forces of released members; every
/// concentrated load line and every load along a member of each case with its values times
/// the factor), the solution TTLDOF and the end forces ENDFORCE. The same bits on every machine and with
/// any number of threads.
void form_combination(const Model& m, LoadState& c);

}  // namespace corvane

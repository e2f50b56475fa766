// The reference decomposition and solution: the plain loops of LDLT on SYSK at full height.
//
// The decomposition goes row by row and every sum runs over all earlier rows, so the
// full-height columns are used as they are. A run works on the profile store
// (profile_ldlt.h), which gives these bits; tests and the benchmark run a model on this store
// too and compare every byte. Both return what they met in the same Pivots and write nothing.
#pragma once

#include "model/model.h"
#include "solver/profile_ldlt.h"

namespace corvane {

/// Decomposes SYSK (at full height, see size_full_height) in place by the plain loops; stops
/// at a zero pivot (SYSK is then left partly decomposed) and counts the negative pivots
/// otherwise.
Pivots decompose_reference(Model& m);
/// Solves RHS in place with the full-height factors in SYSK: forward, diagonal, backward.
void solve_reference(Model& m);

}  // namespace corvane

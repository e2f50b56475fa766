// Decomposition of SYSK in place into its U(transposed)·D·U factors, and the solution of
// RHS in place with them.
#pragma once

#include "io/session.h"

namespace corvane {

/// Decomposes SYSK when idec is not 0 (setting nneg to the number of negative pivots), then
/// solves RHS when isol is not 0.
void ldlt(Session& s, int idec, int isol, int& nneg);

}  // namespace corvane

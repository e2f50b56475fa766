// The deformed configuration CG file, and the deflection table.
#pragma once

#include "io/session.h"

namespace corvane {

/// Fills UVNODE from the solution, writes the deformed CG file when ICGDEF is not 0 and the
/// deflection table when ICGXLS is not 0.
void cg_fd_def(Session& s);

}  // namespace corvane

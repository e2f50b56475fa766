// The initial configuration CG file.
#pragma once

#include "io/session.h"

namespace corvane {

/// Writes the initial configuration CG file when ICGINI is not 0.
void cg_fd_ini(Session& s);

}  // namespace corvane

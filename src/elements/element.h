// The element library: the one place where the model's element family picks the routine that
// forms an element's matrix.
#pragma once

#include <cstdint>
#include <string_view>

#include "io/session.h"

namespace corvane {

/// Writes the stiffness matrix in global axes of element e into ELEK with the routine of the
/// model's family (T2D_LIN or B2D_LIN), from its end nodes and its section type; stops the run
/// with the stop message `unknown` when ELE_LIB names no family.
void element_matrix(Session& s, std::int64_t e, std::string_view unknown);

}  // namespace corvane

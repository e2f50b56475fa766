// Storage of the symmetric system matrix SYSK: its upper triangle, column by column, each
// column from its top down to the diagonal (solver/profile.h), and the addressing of its
// entries with range checks.
#pragma once

#include <cstdint>

#include "io/session.h"

namespace corvane {

/// Position in SYSK of the entry of row j and column k, j <= k; 0 when the entry lies above the
/// top of its column, where it is not stored and reads as 0.0.
std::int64_t lsky(Session& s, std::int64_t j, std::int64_t k);
/// Position in SYSK of the entry of the two equations i and k, in either order, range-checked.
std::int64_t lsky_swap(Session& s, std::int64_t i, std::int64_t k);
/// Lists the entries of SYSK of magnitude 1.0E-13 (single precision) or more on the console.
void print_sysk(Session& s);

}  // namespace corvane

// Storage of the symmetric system matrix SYSK: its upper triangle, column by column, each
// column from its top down to the diagonal (solver/profile.h), and the addressing of its
// entries with range checks.
#pragma once

#include <cmath>
#include <cstdint>

#include "io/session.h"
#include "solver/profile.h"

namespace corvane {

/// Position in SYSK of the entry of row j and column k, j <= k; 0 when the entry lies above the
/// top of its column, where it is not stored and reads as 0.0.
std::int64_t lsky(Session& s, std::int64_t j, std::int64_t k);
/// Position in SYSK of the entry of the two equations i and k, in either order, range-checked.
std::int64_t lsky_swap(Session& s, std::int64_t i, std::int64_t k);
/// Calls `put(j, k, value)` for every entry of SYSK of magnitude `min` or more, column k by
/// column, each from its top row j down to the diagonal: what the listings of SYSK show (an
/// entry above a top is 0.0 and never listed).
template <class Put>
void for_listed_sysk(Session& s, double min, Put&& put) {
  for (std::int64_t k = 1; k <= s.m.NDOFS; ++k) {
    for (std::int64_t j = column_top(s.m, k); j <= k; ++j) {
      const double v = s.m.SYSK(lsky(s, j, k));
      if (std::fabs(v) >= min) put(j, k, v);
    }
  }
}

/// Lists the entries of SYSK of magnitude 1.0E-13 (single precision) or more on the console.
void print_sysk(Session& s);
/// Writes the report block of the assembled SYSK: its heading and the entries of magnitude
/// 1.0E-13 (single precision) or more, column by column.
void list_sysk(Session& s);

}  // namespace corvane

// The store of the symmetric system matrix SYSK, its upper triangle on its profile: how high
// each column reaches, the addressing of the entries with range checks, and the listings.
//
// Column j holds the rows from its top down to the diagonal, the top being the smallest
// equation number that meets j in any element (j itself when no element couples it to a
// smaller one). Every entry above the top is zero before the decomposition and stays zero
// in its factors, so it is not stored: it reads as 0.0. The columns keep the layout of the
// full-height store, diagonal first and going up, one after the other without gaps, so
// LSKYCOL(j) is the position of the diagonal of column j and the entry of row i, top <= i <= j,
// sits at LSKYCOL(j) + j - i. A store at full height is the profile whose tops are all 1.
#pragma once

#include <cmath>
#include <cstdint>

#include "io/session.h"
#include "model/model.h"

namespace corvane {

/// Fills LSKYCOL (which must exist with NDOFS entries) from the element equation numbers
/// NEQELE, each at its place in the order of elimination (solver/ordering.h), sets LSKYMAX
/// to the sum of the column heights and creates SYSK with that many entries. Equation
/// numbers outside 1..NDOFS take no part (the assembly stops on them).
void size_profile(Model& m);

/// Fills LSKYCOL (which must exist with NDOFS entries) for SYSK at full height, every top row
/// 1, sets LSKYMAX to NDOFS·(NDOFS + 1)/2 and creates SYSK: the store of the reference solver.
void size_full_height(Model& m);

/// The top row of column k of SYSK, 1 <= k <= NDOFS.
inline std::int64_t column_top(const Model& m, std::int64_t k) {
  const std::int64_t next = k < m.NDOFS ? m.LSKYCOL(k + 1) : m.LSKYMAX + 1;
  return k + 1 - (next - m.LSKYCOL(k));
}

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

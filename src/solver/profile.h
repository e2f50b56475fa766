// The profile of the system matrix: how high each column of SYSK reaches.
//
// Column j holds the rows from its top down to the diagonal, the top being the smallest
// equation number that meets j in any element (j itself when no element couples it to a
// smaller one). Every entry above the top is zero before the decomposition and stays zero
// in its factors, so it is not stored: it reads as 0.0. The columns keep the layout of the
// full-height store, diagonal first and going up, one after the other without gaps, so
// LSKYCOL(j) is the position of the diagonal of column j and the entry of row i, top <= i <= j,
// sits at LSKYCOL(j) + j - i. A store at full height is the profile whose tops are all 1.
#pragma once

#include <cstdint>

#include "model/model.h"

namespace corvane {

/// Fills LSKYCOL (which must exist with NDOFS entries) from the element equation numbers
/// NEQELE, sets LSKYMAX to the sum of the column heights and creates SYSK with that many
/// entries. Equation numbers outside 1..NDOFS take no part (the assembly stops on them).
void size_profile(Model& m);

/// Fills LSKYCOL (which must exist with NDOFS entries) for SYSK at full height, every top row
/// 1, sets LSKYMAX to NDOFS·(NDOFS + 1)/2 and creates SYSK: the store of the reference solver.
void size_full_height(Model& m);

/// The top row of column k of SYSK, 1 <= k <= NDOFS.
inline std::int64_t column_top(const Model& m, std::int64_t k) {
  const std::int64_t next = k < m.NDOFS ? m.LSKYCOL(k + 1) : m.LSKYMAX + 1;
  return k + 1 - (next - m.LSKYCOL(k));
}

}  // namespace corvane

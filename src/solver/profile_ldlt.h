// The decomposition and solution on the profile store, fast and bit for bit the same as the
// plain loops over full-height columns.
//
// The plain loops form every entry (i, j) as s = K(i, j); for k = 1 … i-1: t = S(k, j)·S(k, k);
// t = t·S(k, i); s = s - t; and then S(i, j) = s / D(i) (the pivot D(i) the same with j = i,
// without the division). The value depends only on the final entries of the rows k < i, so
// any order of work that forms each entry by the same operations, with its terms in increasing
// k, gives the same bits. A term whose row k lies above the top of column i or of column j has
// the factor 0.0 and is +0 or -0; taking it away changes nothing, because s is never -0 (the
// assembly builds every entry on +0.0, and a difference is -0 only when its left side is).
// That holds as long as every value is finite. An infinity or a NaN (only absurd input makes
// one) is not a zero times something: the first column that holds one is formed again by the
// plain loops, and what follows from it (a NaN pivot there, or an infinite pivot and a NaN in
// the next row) is reported at the same row; the solution takes the same care.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model.h"
#include "model/thresholds.h"

namespace corvane {

/// Pivots of equation 1 (the first row, in the order of the numbering) at or below this
/// magnitude (1.0E-16 taken in single precision) count as zero; the others stop only on an
/// exact 0.0.
inline constexpr double kFirstPivotMin = kSingle1Em16;
/// A pivot that has shrunk to this fraction of the diagonal entry it started from has lost
/// every significant digit but a few: the structure is most likely a mechanism.
inline constexpr double kLostDigits = 1.0E-12;

/// What a decomposition met, in the order the plain loops meet it.
struct Pivots {
  std::int64_t zero_row = 0;  ///< the row of the zero pivot that ended it, 0 when none
  std::int64_t lost_row = 0;  ///< the first row before it whose pivot lost its digits, or 0
  int nneg = 0;               ///< negative pivots, counted when it got through every row
};

/// Decomposes SYSK in place on its profile; stops at a zero pivot (SYSK is then left partly
/// decomposed) and counts the negative pivots otherwise. Writes nothing.
Pivots decompose_profile(Model& m);
/// Solves `r` in place with the factors in SYSK: forward, diagonal, backward; r[p - 1] is the
/// entry of place p of the store.
void solve_profile(Model& m, double* r);
/// Solves every vector of `rs` in place as solve_profile does, to the bit, side by side.
void solve_profile_many(Model& m, const std::vector<double*>& rs);
/// Solves RHS in place (the store in the order of the equation numbers).
inline void solve_profile(Model& m) { solve_profile(m, m.RHS.data()); }

/// How nearly the row `row` of a decomposed store is the pivot of a free motion: with its pivot
/// taken as zero the factors have the null vector v (U·v = e_row); w = K⁻¹·v by the factors;
/// returns ‖K·w‖ / ‖|K|·|w|‖ (largest entries), K being `assembled`, the store as it was
/// before the decomposition. A free motion gives no more than the rounding that forming and
/// decomposing K leave.
double null_vector_residual(Model& m, const std::vector<double>& assembled, std::int64_t row);

/// Threads the decomposition may use: the processors this process may run on, or `threads`
/// when it is set above 0 (the benchmark and the tests set it).
void set_decomposition_threads(int threads);
/// The widths of vector, in doubles, the decomposition can use on this processor: 2 always, 4
/// and 8 where it has vectors of 256 and 512 bits. All give the same bits.
std::vector<int> decomposition_widths();
/// Runs the decomposition on vectors of `doubles` (one of decomposition_widths()); 0, the
/// default, takes the widest (the tests go through each).
void set_decomposition_width(int doubles);

}  // namespace corvane

// Decomposition of SYSK in place into its U(transposed)·D·U factors, and the solution of
// RHS in place with them.
#pragma once

#include <vector>

#include "io/session.h"

namespace corvane {

/// Decomposes SYSK when idec is not 0 (setting nneg to the number of negative pivots), then
/// solves RHS when isol is not 0.
void ldlt(Session& s, int idec, int isol, int& nneg);
/// Solves one right-hand side in place with the factors on the profile store: rhs[q - 1] is
/// the entry of equation q, before and after; it goes in and out through the order of
/// elimination. Any number of right-hand sides may be solved on one decomposition.
void solve(Session& s, double* rhs);

/// Writes the report block of the factors in SYSK: its heading and the entries of magnitude
/// 1.0E-16 (single precision) or more, the diagonal as D, the others as LT.
void list_factors(Session& s);
/// Solves load state `ls` with the factors in SYSK: its PVEC into RHS, the substitution, RHS
/// into its TTLDOF.
void solve_state(Session& s, LoadState& ls);
/// solve_state for every state of `states`, to the bit, their substitutions side by side.
void solve_states(Session& s, const std::vector<LoadState*>& states);
/// Writes the heading and the rows of the report block of the solution of `ls` (the entries
/// of magnitude 1.0E-8, single precision, or more); the report must be open.
void list_solution_rows(Session& s, const LoadState& ls);
/// Writes the report block of case 1's solution TTLDOF (the entries of magnitude 1.0E-8, single
/// precision, or more), then every entry to the console.
void list_solution(Session& s);

}  // namespace corvane

// The order in which the decomposition eliminates the equations, and what an order costs.
//
// SYSK is stored on its profile in the order of elimination. Without --reorder that is the
// order of the equation numbers; with it, an order that keeps the profile small (reverse
// Cuthill-McKee from a far-off equation), taken only when its decomposition costs fewer
// product terms than the numbering's. The order is a mapping between the user's equation
// numbers, which everything the user sees keeps, and the places in the store: a right-hand
// side goes in through it, is solved, and comes out through it (see ldlt.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"

namespace corvane {

/// The place of equation q (1 … NDOFS) in the order of elimination.
inline std::int64_t place_of(const Model& m, std::int64_t q) {
  return m.IPLACE.size() == 0 ? q : m.IPLACE(q);
}
/// The equation eliminated at place p (1 … NDOFS).
inline std::int64_t equation_at(const Model& m, std::int64_t p) {
  return m.IEQAT.size() == 0 ? p : m.IEQAT(p);
}

/// The size of a profile and the work of its decomposition.
struct OrderCost {
  std::int64_t entries = 0;  ///< entries of SYSK on the profile, diagonals included
  double terms = 0.0;        ///< product terms of the decomposition, sum of h(h - 1)/2
};

/// The cost of eliminating equation q at place[q - 1] (an empty `place`: at q), from the
/// element equations NEQELE alone; equations outside 1 … NDOFS take no part.
OrderCost order_cost(const Model& m, const std::vector<int>& place);

/// A profile-reducing order: place[q - 1] for the equations q = 1 … NDOFS. Reverse
/// Cuthill-McKee on the graph of the equations that share an element, each connected part
/// from an equation at the far end of it; linear in the size of the model.
std::vector<int> profile_order(const Model& m);

/// Takes the order of elimination for a run with --reorder: the profile-reducing order when
/// its decomposition costs fewer terms than the numbering's, then held in IPLACE and IEQAT;
/// otherwise the numbering itself (IPLACE and IEQAT stay empty).
void choose_order(Model& m);

/// Product terms the decomposition forms in about a second on one core: a numbering is worth
/// a note only when its decomposition would take longer.
inline constexpr double kTermsPerSecond = 1.0e10;

/// What the numbering of the equations costs against the profile-reducing order, when that
/// is worth saying: the numbering's profile more than 4 times the order's, and its
/// decomposition more than about a second. `worth` is false otherwise (and always when
/// there are few terms, the order then not even formed, or when there is no memory to form
/// it).
struct NumberingCost {
  bool worth = false;
  OrderCost numbering;
  OrderCost reordered;
  /// "the numbering of the equations stores 12.4 times the profile that --reorder would".
  std::string sentence() const;
};
NumberingCost numbering_cost(const Model& m);

/// After SYSK in the order of the numbering could not be had: when the profile-reducing
/// order's store can, throws the fatal memory error that says so; returns otherwise.
void refuse_with_order(const Model& m);

}  // namespace corvane

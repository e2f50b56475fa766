// Envelopes of linear combinations: at every point the largest and the smallest value over
// the combinations an envelope lists, and which combination gives each.
#pragma once

#include <vector>

#include "model/model.h"
#include "results/internal_forces.h"
#include "results/reactions.h"

namespace corvane {

/// The largest and the smallest value of one quantity over an envelope's combinations and
/// the combinations (by number) that give them; on a tie the first listed.
struct Bound {
  double max = 0.0, min = 0.0;
  int max_by = 0, min_by = 0;

  /// Takes value v of combination c; `first` for the first combination.
  void take(double v, int c, bool first) {
    if (first || v > max) {
      max = v;
      max_by = c;
    }
    if (first || v < min) {
      min = v;
      min_by = c;
    }
  }
};

/// The bounds of N, V, M and the deflection at one station of a member, and the internal
/// forces of the governing combination there (the concurrent forces) for each bound.
struct StationBounds {
  double x = 0.0;
  Bound N, V, M, deflection;
  // The concurrent N, V and M: of the combination giving the largest, then the smallest N,
  // V, M and deflection, in that order.
  InternalForces with[8];
};

/// The bound of one quantity's extremes along a member over the combinations: the largest
/// of their largest values and where it is, the smallest of their smallest and where.
struct ExtremeBound {
  Bound value;
  double at_max = 0.0, at_min = 0.0;
};

/// Everything an envelope gives of one member: the bounds at its equally spaced stations
/// (those of the grid, which every combination has) and of its extremes.
struct MemberEnvelope {
  std::vector<StationBounds> stations;
  ExtremeBound N, V, M, deflection;
};

/// Fills `out` for element e over the combinations `states` (solved, end forces formed),
/// with `grid` equally spaced stations as member_result places them; `scratch` is reused.
void member_envelope(const Model& m, const std::vector<const LoadState*>& states, int e,
                     int grid, MemberEnvelope& out, MemberResult& scratch);
/// The same from the member's results of each combination, `numbers` their numbers.
void member_envelope(const Model& m, const std::vector<const MemberResult*>& results,
                     const std::vector<int>& numbers, int grid, MemberEnvelope& out);

/// The bounds of the reactions of every restrained slot and of the displacements of every
/// slot of every node, NODES × 3 each, over the combinations `states`; `restrained` marks
/// the slots with a reaction (as Supports does).
struct NodeBounds {
  std::vector<Bound> displacement, reaction;
  std::vector<unsigned char> restrained;
};
NodeBounds node_bounds(Session& s, const std::vector<const LoadState*>& states);

/// The linear combinations of envelope `env`, in its order.
std::vector<const LoadState*> envelope_states(const Model& m, const Envelope& env);

/// The bounds of every end force: MENTS × NDOFEL, element by element in DOF order.
std::vector<Bound> end_force_bounds(const Model& m, const Envelope& env);

}  // namespace corvane

// Which numbers of a results file are round-off: a value smaller than a tiny fraction of the
// size its quantity has in the whole structure (-3.55e-15 beside forces of 10) is shown as 0
// in the pictures and on the page; the results file keeps every double.
#pragma once

#include "plot/results_file.h"

namespace corvane::plot {

/// A value of at most this fraction of its quantity's size is round-off. Double arithmetic
/// resolves nothing of a force below it: solving and summing lose more digits than that.
inline constexpr double kRoundOff = 1e-11;

/// The size of each quantity in the whole structure, from every number of its kind the file
/// gives (0 when it gives none).
struct Magnitudes {
  double force = 0.0;         // reactions, end forces, N and V, nodal loads, load resultants
  double moment = 0.0;        // moments, and at least force × the model's size
  double displacement = 0.0;  // ux, uy and the deflections
  double rotation = 0.0;      // rz
  double length = 0.0;        // the model's size and its members' lengths
};
Magnitudes magnitudes_of(const Results& res);

/// `v`, or 0 when it is round-off against `size` (|v| ≤ kRoundOff × size).
double shown(double v, double size);

}  // namespace corvane::plot

// Another load state of the run in place of case 1: the tables corvane --results writes for an
// input with further load cases and combinations (docs/results.md), read into the results of
// case 1 so that every picture draws that state with the same code.
#pragma once

#include <string>

#include "io/platform.h"
#include "plot/results_file.h"

namespace corvane::plot {

/// A load state: "case" or "combination", and its number.
struct StateChoice {
  std::string kind;
  int number = 0;

  bool chosen() const { return !kind.empty(); }
  /// "case 2", "combination 1".
  std::string name() const { return kind + " " + std::to_string(number); }
};

/// Replaces in `res` (case 1, as read from corvane_res.json) the node displacements and
/// reactions, the member end forces and the stations by those of `state`, from the state
/// tables of the folder of `io`, and drops the loads, which are case 1's. Throws PlotError
/// when the run has no such state or no stations of it (they come with corvane --all-states),
/// or when a table is malformed or does not match the results file.
void take_state(Platform& io, const StateChoice& state, Results& res);

}  // namespace corvane::plot

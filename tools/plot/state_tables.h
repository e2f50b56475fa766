// Another load state of the run in place of case 1: the tables corvane --results writes for an
// input with further load cases and combinations (docs/results.md), read into the results of
// case 1 so that every picture draws that state with the same code.
#pragma once

#include <string>

#include "io/platform.h"
#include "plot/results_file.h"
#include "plot/scene.h"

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

/// The data of the results page's state selector: a JSON array with one object per further
/// state and envelope of the run (from the state tables of the folder of `io`), holding what
/// the page's tables show of each, in the arrays of the page's own data ("" when the folder
/// has no state tables). Throws PlotError on a malformed table.
std::string page_states(Platform& io, const Results& res);

/// Whether combination `number` is an envelope of the run (its rows stand in
/// corvane_res_envelope_stations.csv of the folder of `io`).
bool is_envelope(Platform& io, int number);
/// The two outlines of envelope `number` for diagram `d` (N, V or M): `upper` and `lower`
/// are `res` with the largest and the smallest values at the envelope's stations and the
/// combination that gives each; no loads, displacements or reactions. Throws PlotError on a
/// malformed table.
void take_envelope(Platform& io, int number, Diagram d, const Results& res, Results& upper,
                   Results& lower);

}  // namespace corvane::plot

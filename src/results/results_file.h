// The results files of a run: corvane_res.json for scripts, and three CSV tables for
// spreadsheets (nodes, members, member stations). They are written beside the report, for a
// complete run and for a run stopped by an error in the model (then holding what had been
// computed), each under a temporary name until it is complete. docs/results.md describes
// every field.
#pragma once

#include <string>
#include <vector>

#include "io/session.h"

namespace corvane {

inline constexpr const char* kResultsJson = "corvane_res.json";
inline constexpr const char* kResultsNodes = "corvane_res_nodes.csv";
inline constexpr const char* kResultsMembers = "corvane_res_members.csv";
inline constexpr const char* kResultsStations = "corvane_res_stations.csv";

/// A check that misses by more than this (relative) makes the results say so.
inline constexpr double kResultsTolerance = 1e-6;

/// The names of every results file a run may write: the four of every run, then the tables
/// of further load states.
const std::vector<const char*>& results_file_names();

/// The path of the first results file that exists already in the folder, or "".
std::string existing_results_file(const Platform& io);

/// Writes the four results files of the run in `s`, `stations` equally spaced stations per
/// beam (ends included). `stop` is the stop of a stopped run (its console message is the
/// session's stop_message), null for a complete one. When a check misses, one warning line
/// goes to standard error.
void write_results(Session& s, int stations, const Stop* stop);

}  // namespace corvane

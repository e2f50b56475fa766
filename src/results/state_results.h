// The results of the further load states: the tables of every case and combination (node
// displacements and reactions, member end forces, extremes and closure; with every station
// when asked for) and of every envelope (its bounds at the nodes, of the member end forces and
// extremes, and at the stations with the concurrent forces), and the summary of each state
// and envelope in corvane_res.json. A run whose input has no further states writes none of it.
#pragma once

#include <string>
#include <vector>

#include "io/session.h"
#include "results/output_file.h"

namespace corvane {

inline constexpr const char* kResultsStateNodes = "corvane_res_state_nodes.csv";
inline constexpr const char* kResultsStateMembers = "corvane_res_state_members.csv";
inline constexpr const char* kResultsStateStations = "corvane_res_state_stations.csv";
inline constexpr const char* kResultsEnvelopeNodes = "corvane_res_envelope_nodes.csv";
inline constexpr const char* kResultsEnvelopeMembers = "corvane_res_envelope_members.csv";
inline constexpr const char* kResultsEnvelopeStations = "corvane_res_envelope_stations.csv";

/// Whether the model has load states beyond case 1, or envelopes.
bool has_further_states(const Model& m);

/// The tables of the further load states, each under a temporary name until it is complete.
class StateFiles {
 public:
  /// `every_station`: also the table of every station of every state.
  StateFiles(const Platform& io, bool every_station);

  /// Writes every table (the states solved, their end forces formed) with `stations`
  /// stations per beam, and appends to `json` the keys "load_states", "envelopes" and
  /// "state_files" of corvane_res.json (each line indented as its other keys). Returns the
  /// states and envelopes whose checks miss, as messages name them ("case 2"), empty when
  /// none does.
  std::vector<std::string> write(Session& s, int stations, std::string& json);
  /// The files, in the order they are to be completed.
  std::vector<OutputFile*> files();

 private:
  bool every_station_;
  OutputFile nodes_, members_, envelope_nodes_, envelope_members_, envelope_stations_;
  OutputFile stations_;  // opened only with every_station_
};

}  // namespace corvane

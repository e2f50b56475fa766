// A model analysed in process: read once from its input text as a run reads corvane_inp.txt,
// solved by the run's own stages, solved again after a change of a section type, and its
// results given as tables of numbers in the columns of the results CSV files. It writes no
// file and no console text; a stop or a fatal error is thrown to the caller.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "io/platform.h"
#include "io/session.h"
#include "results/reactions.h"

namespace corvane {

/// The platform of a run in process: no file, no console, no wait for the operator; the lines
/// the run writes to the error stream (its warnings) are kept.
class InProcessPlatform : public Platform {
 public:
  InProcessPlatform() {
    batch = true;
    no_files = true;
    no_console = true;
  }
  void console_write(std::string_view) override {}
  void console_flush() override {}
  bool keyboard_discard_line() override { return true; }
  bool keyboard_is_terminal() const override { return false; }
  void error_line(std::string_view line) override { warnings.emplace_back(line); }

  std::vector<std::string> warnings;
};

/// The columns of the results tables, as the header lines of the CSV files name them.
extern const std::vector<std::string> kNodeColumns;
extern const std::vector<std::string> kMemberColumns;
extern const std::vector<std::string> kStationColumns;

/// The results of one load state as tables: each row by row, a row for a line of the CSV file
/// (a node, a member, a station), a column for each of its fields; an empty field is a NaN.
/// And the checks of the results file.
struct ResultTables {
  std::vector<double> nodes;     // NODES x kNodeColumns
  std::vector<double> members;   // MENTS x kMemberColumns
  std::vector<double> stations;  // all stations of all members x kStationColumns
  Equilibrium equilibrium;
  double closure = 0.0;
  std::int64_t closure_element = 0;
  double residual = 0.0;
  int residual_equation = 0;
  bool finite = true;
  bool within_tolerance = false;
};

/// A stop of a run in process: the stop, and its whole line as the program writes it on
/// standard error.
struct StoppedInProcess {
  Stop stop;
  std::string line;
};

class InProcessRun {
 public:
  /// Reads the model from the bytes `input`, as a run reads corvane_inp.txt; `reorder` as
  /// the option --reorder. A stop (StoppedInProcess), a fatal error (Fatal) or refused
  /// memory (std::bad_alloc) is thrown.
  explicit InProcessRun(std::string input, bool reorder = false);
  InProcessRun(const InProcessRun&) = delete;
  InProcessRun& operator=(const InProcessRun&) = delete;

  /// Sets EA and EI of section type `type` (1 ... NSECTS) from the words `ea` and `ei`, read
  /// as (SECTYP) reads its values, so that the model is the one an input with these words
  /// would give.
  void set_section(int type, const std::string& ea, const std::string& ei);
  /// Solves the model as a run does, from the assembly to the member end forces; what a run
  /// writes from the solution goes nowhere. A stop is thrown as from the constructor.
  void solve();
  /// True once solve() has completed.
  bool solved() const { return s_.reached >= Reached::member_forces; }

  /// The results of load state `state` (0 for case 1) with `stations` equally spaced stations
  /// along each beam, as the results files of a run with --stations would give them.
  ResultTables tables(std::size_t state, int stations);
  /// The texts of the four results files of the last solve (by file name), as a run with
  /// --stations `stations` would write them.
  std::map<std::string, std::string> results_files(int stations);

  const Model& model() const { return s_.m; }
  /// The warnings the run has written since the last call.
  std::vector<std::string> take_warnings();

 private:
  InProcessPlatform io_;
  Session s_;
};

}  // namespace corvane

// The command line of corvane: what it may hold, how it is read, and the texts that describe
// it. Every option is one row of a table in options.cc (its name, value, help line and what
// it sets), so a new option is a new row and a new field here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

/// What the command line asks for. Without options the run is the program's plain run.
struct Options {
  bool help = false;     // -h, --help: print the help text and end
  bool version = false;  // --version: print the version and end
  bool batch = false;    // --batch: the operator pauses do not wait for the keyboard
  bool check = false;    // --check: list what the input probably does not mean, run nothing
  bool results = false;  // --results: also write the results files (corvane_res.json, CSV)
  bool replace = false;  // --replace: remove the output files of an earlier run first
  bool reorder = false;  // --reorder: eliminate the equations in a profile-reducing order
  int stations = 11;     // --stations N: equally spaced stations per beam in them (and --results)
  bool all_states = false;  // --all-states: every station of every load state (and --results)
  /// -C DIR: the folder to run in; a later relative -C is taken within the earlier one.
  /// Empty when not given.
  std::string folder;
};

/// Reads the arguments after the program's name into `options`. Returns false, with the
/// reason in `error` ("unknown option '-x'"), when one of them is refused; `options` then
/// holds what was read before it.
bool parse_options(const std::vector<std::string_view>& args, Options& options,
                   std::string& error);

/// The one-line usage, "usage: corvane [-h | --help] ...", without a line end.
std::string usage_line();

/// The text of --help, every line ending with "\n".
std::string help_text();

}  // namespace corvane

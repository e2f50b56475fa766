// One run of the program: the platform it runs on, the model store, the console and the
// report channel. Every stage is a function of the session.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/channel.h"
#include "io/files.h"
#include "io/input_file.h"
#include "io/platform.h"
#include "io/stop.h"
#include "model/model.h"

namespace corvane {

/// How a run stores SYSK. A run keeps it on its profile; `full_height` with the plain loops of
/// the reference solver is what the tests and the benchmark compare the profile store with.
enum class SyskStore { profile, full_height };

/// How far the analysis of a run has come: what a run that stops had computed.
enum class Reached { start, input, solution, member_forces };

struct Session {
  explicit Session(Platform& platform)
      : io(platform),
        con(platform),
        out(platform, kReportFile) {
    out.gather();  // the report is written in large pieces of whole blocks
  }

  Platform& io;
  Model m;
  ConsoleChannel con;  // channel 6
  FileChannel out;     // channel 11, the report, open only between open_outfile and close_outfile

  // Where the run is, for the place a stop names on standard error.
  const InputFile* input = nullptr;  // the input file while it is read
  const char* section = nullptr;     // the section being read: "(LOAD)"
  bool section_begun = false;        // its header line has been read
  std::int64_t element = 0;          // the element the element loops are at, 0 outside them

  SyskStore sysk_store = SyskStore::profile;
  /// The equations are eliminated in a profile-reducing order (--reorder, solver/ordering.h).
  bool reorder = false;
  /// A numbering that makes the decomposition slow is noted on standard error (a run's).
  bool numbering_note = false;

  // Values that are not finite (an infinity or a NaN): a number read from the input, one
  // of the solution or the member end forces, or a point of the deformed shape. Every output is written as always, each with a
  // warning on standard error, but the run ends with status 1: its results are not valid.
  bool input_not_finite = false;
  bool results_not_finite = false;
  bool shape_not_finite = false;  // the deformed shape of the CG file and the table
  Reached reached = Reached::start;
  // The run stopped at one of its own output files: one was in the way, or could not be made,
  // reopened or written to its end. Such a run writes no results files.
  bool output_failed = false;
  std::string stop_message;  // the console record that says why the run stopped
  int results_stations = 0;  // the results files are asked for with so many stations; 0: not
  bool results_state_stations = false;  // and every station of every further load state

  // The bytes of the input file as read_input read them, kept when `keep_input` is set before
  // it runs: the check of the input that a later stage makes walks these bytes, not the file,
  // which may have been changed or replaced during the run (the operator pauses leave time
  // for that) and would then mean to the check what it did not mean to the run.
  bool keep_input = false;
  // The output files this run has created, by their names in the folder (the results file
  // records what they hold, so that files of another run beside them are told apart).
  std::vector<std::string> created_files;
  std::string input_bytes;
  // The input is given in input_bytes before the run (a run in process): read_input reads
  // them instead of the file, and they stay there for the check.
  bool input_given = false;
};

/// Writes `message` to the console as one record, exactly as given, and stops the run.
/// `what` says in plain words what is wrong; `where` is the place, by default the line of the
/// input file in hand, or the element of the element loops.
[[noreturn]] void stop(Session& s, std::string_view message, std::string_view what,
                       std::string where = {});
/// Stops the run without a message: the caller has written its record already. `what` and
/// `where` as for stop().
[[noreturn]] void stop_without_message(Session& s, std::string_view what,
                                       std::string where = {});

/// The place of the input line in hand ("at line 12 of corvane_inp.txt: \"...\""), or ""
/// when no input file is being read; kept for a stop that a later check of the line makes.
std::string input_line_place(const Session& s);

/// `text` as one line of plain text: a byte that is no printable ASCII character is written
/// \xNN (a tab \t), a double quote and a backslash with a backslash before them.
std::string escaped(std::string_view text);
/// An input line as a stop names it: "at line <n> of corvane_inp.txt: "<text without its
/// trailing blanks>"".
std::string input_line_place(std::int64_t line, std::string_view text);
/// A path as a message quotes it, on one line: a control character is written \n, \r, \t
/// or \xNN and a backslash \\; every other byte (UTF-8 names included) stays as it is.
std::string shown_path(std::string_view path);
/// The real (absolute) path of a file of the program's folder, as shown_path() shows it.
std::string real_path(const Session& s, const FileName& file);
/// The place of a stop at a file of the program's folder that could not be opened with the
/// outcome `code`: its real path, and what to do about it.
std::string file_place(const Session& s, const FileName& file, int code);
/// The place of equation `i`: "at equation 7 (node 4 Y)", with the node slots or the element
/// DOFs that carry it.
std::string equation_place(const Model& m, std::int64_t i);
/// The names of a node's three slots, as the places and the check's findings write them.
inline constexpr const char* kSlotNames[] = {"X", "Y", "rotation"};
/// Element `e` with its end nodes: "element 3 (nodes 2 and 5)".
std::string element_place(const Model& m, std::int64_t e);

/// Warns on standard error that the number `word` read from the input is not finite (its
/// value `value`), naming the section and the line in hand, and marks the input so.
void warn_not_finite_input(Session& s, std::string_view word, double value);

/// The operator pause: shows the prompt and waits for one keyboard line; the end of the
/// keyboard input is a fatal error.
void wait_enter(Session& s);
/// The closing pause, after every file of the run is complete: as wait_enter, but the end of
/// the keyboard input ends the pause as Enter does (the console keeps the prompt as it stands).
void wait_enter_at_the_end(Session& s);

}  // namespace corvane

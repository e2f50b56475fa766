// The check of an input file: constructs that are legal, so that a run reads them without a
// word, but that probably do not say what the user meant. Unknown (SYSTEM) keywords, words a
// line has but nobody reads, a number split by a blank, characters past column 80, DOF code
// characters that mean nothing, loads the run drops, nodes no element uses, elements of no
// length or on the same two nodes, and free slots that no element stiffens.
//
// The check walks the file a second time beside the model a run has read from it, through the
// same line reader and field parsers, so a line means to it what it means to the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/session.h"

namespace corvane {

/// One finding: the line it is about (numbered as the stop line numbers them, comment lines
/// counted), that line's first 80 columns as written without the trailing blanks, and what
/// is probably wrong, in plain words.
struct Finding {
  std::int64_t line = 0;
  std::string text;
  std::string message;
};

/// Reads the input file of `s` again, beside the model that read_input has read from it (it
/// must have returned), and returns every finding in the order of the lines. With
/// `s.keep_input` set before read_input, it walks the bytes read_input kept instead of the
/// file, so that a file changed meanwhile can neither stop it nor change what it finds.
/// Without `numbering` the cost of the equations' numbering is not looked at (a run says it
/// itself, or reorders).
std::vector<Finding> check_input(Session& s, bool numbering = true);

/// What the check finds in an input whose reading stopped or ended early: the findings of
/// the lines before line `before` (of every line read when it is 0), without those that need
/// the whole model; and, when the stop follows from one of them, how, in plain words
/// ("NODES = 0: line 11 "NODS = 3" sets no keyword"). `stop` is the stop's plain text, empty
/// for an input that ended. `s.keep_input` must have been set before read_input.
struct EarlyEnd {
  std::vector<Finding> found;
  std::string cause;
};
EarlyEnd check_read_part(Session& s, std::int64_t before, const std::string& stop);

/// The one line a run writes on standard error when the check finds something in its input:
/// "corvane: note: the input has 2 findings (the first: line 31: <message>); run corvane
/// --check". Empty when `found` is.
std::string findings_note(const std::vector<Finding>& found);

}  // namespace corvane

// The input file and its section walk: opening and closing channel 97, the line reader with
// the comment rule, and the fixed order of the sections from (MEMO) to (QUIT).
//
// A line is 80 characters, blank-padded; what stands past column 80 is never seen. A line
// with "!" in column 1 is a comment line and is skipped; on any other line everything from
// the first "!" on is blanked.
#pragma once

#include <string>
#include <string_view>

#include "io/input_file.h"
#include "io/session.h"

namespace corvane {

/// Connects channel 97 to the input file and reports the outcome on the console.
void open_file(Session& s, InputFile& in);
/// Reads the whole model, section by section, and checks the closing (QUIT) line.
void read_file(Session& s, InputFile& in);
/// Disconnects channel 97, keeping the file, and reports the outcome on the console.
void close_file(Session& s, InputFile& in);
/// Reads the next non-comment line into `line` (80 characters) with its comment cut;
/// the end of the file is a fatal error.
void read_line(InputFile& in, std::string& line);
/// Reads the header line of a section: stops with the stop message `missed` when it does
/// not contain `header`, else shows the list-directed record `processing`.
void read_header(Session& s, InputFile& in, std::string_view header, std::string_view missed,
                 std::string_view processing);
/// Blanks `line` from its first "!" through column 80.
void cut_comment(std::string& line);

}  // namespace corvane

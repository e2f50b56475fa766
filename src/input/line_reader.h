// The line reader every section of the input file is read through.
//
// A line is 80 characters, blank-padded; what stands past column 80 is never seen (the input
// channel keeps only the first 80). A line with "!" in column 1 is a comment line and is
// skipped; on any other line everything from the first "!" on is blanked.
#pragma once

#include <string>
#include <string_view>

#include "io/input_file.h"
#include "io/session.h"

namespace corvane {

/// Reads the next non-comment line into `line` (80 characters) with its comment cut; false
/// at the end of the file.
bool next_line(InputFile& in, std::string& line);
/// Reads the next non-comment line into `line` with its comment cut; the end of the file is
/// a fatal error.
void read_line(InputFile& in, std::string& line);
/// The head of every section loop: reads the next line into `line`; false when it holds
/// `end`, the section's closing line.
bool read_section_line(InputFile& in, std::string& line, std::string_view end = "END");
/// Reads the header line of a section: stops with the stop message `missed` when it does
/// not contain `header`, else shows the list-directed record `processing`.
void read_header(Session& s, InputFile& in, std::string_view header, std::string_view missed,
                 std::string_view processing);
/// The plain words of a stop at `line`, which is none of its section's lines: `what`, and,
/// when the line holds the header of a section (or "(QUIT)"), that the section's END line is
/// what is missing.
std::string not_a_section_line(std::string_view what, std::string_view line);
/// Blanks `line` from its first "!" through column 80.
void cut_comment(std::string& line);

}  // namespace corvane

// The line forms of (LOAD) beyond the nodal and whole-member loads: loads along members
// (PNT=, PNTG=, PAT=, PATG=), self-weight (GRAV=) and prescribed displacements (DSP=).
#pragma once

#include <string>

#include "io/session.h"

namespace corvane {

/// The keyword of a line: its first word up to "=" (the "=" included, blanks before it
/// left out), or "" when the line has no "=" in its first word.
std::string line_keyword(const std::string& line);

/// Reads `line` when it is one of the forms above into the load state `ls` (the member loads
/// in member axes, the rest as given); false when it is none of them. Every stop names the
/// line.
bool read_load_line(Session& s, const std::string& line, LoadState& ls);

}  // namespace corvane

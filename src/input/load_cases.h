// The optional sections after (LOAD): (LCASE), the further load cases, and (COMBO), their
// linear combinations and envelopes.
#pragma once

#include <string>

#include "io/input_file.h"
#include "io/session.h"

namespace corvane {

/// True when the first word of `line` is END: the only line that closes (LCASE) and (COMBO).
bool closes_new_section(const std::string& line);
/// The title after the colon at or after column `from` of `line` (none: ""), its blanks at
/// both ends cut.
std::string title_after_colon(const std::string& line, std::size_t from);

/// Reads the lines of (LCASE), its header line read already: each "CASE= k : title" opens
/// load state k (2, 3, … in order), whose load lines follow as (LOAD) takes them.
void read_lcase(Session& s, InputFile& in);
/// Reads the lines of (COMBO), its header line read already: "LIN= c : f1 k1 f2 k2 … : title"
/// adds a linear combination of the cases, "ENV= c : c1 c2 … : title" an envelope of linear
/// combinations; combinations are numbered 1, 2, … in order over both kinds.
void read_combo(Session& s, InputFile& in);

}  // namespace corvane

// The input file and its section walk: opening and closing channel 97 and the fixed order of
// the sections from (MEMO) to (QUIT).
#pragma once

#include "io/input_file.h"
#include "io/session.h"

namespace corvane {

/// Connects channel 97 to the input file and reports the outcome on the console.
void open_file(Session& s, InputFile& in);
/// Reads the whole model, section by section, and checks the closing (QUIT) line.
void read_file(Session& s, InputFile& in);
/// Disconnects channel 97, keeping the file, and reports the outcome on the console.
void close_file(Session& s, InputFile& in);

}  // namespace corvane

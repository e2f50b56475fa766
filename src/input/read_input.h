// The input stage: opens the input file, reads its sections from (MEMO) to (QUIT) into the
// model store in their fixed order, and closes it.
#pragma once

#include <string>

#include "io/input_file.h"
#include "io/session.h"

namespace corvane {

/// Opens, reads and closes the input file.
void read_input(Session& s);
/// Connects channel 97 to the input file and reports the outcome on the console.
void open_file(Session& s, InputFile& in);
/// Reads the whole model, section by section, and checks the closing (QUIT) line.
void read_file(Session& s, InputFile& in);
/// Where the input file `in` ended when a reader wanted one more line, in plain words: the
/// last line, the section and what is missing, or that its lines end in CR alone.
std::string where_it_ended(const Session& s, const InputFile& in);
/// Disconnects channel 97, keeping the file, and reports the outcome on the console.
void close_file(Session& s, InputFile& in);

}  // namespace corvane

// The (MEMO) and (SYSTEM) sections: the free text that opens the report, and the element
// family, node code, counts and control parameters that size the model store.
#pragma once

#include "io/input_file.h"
#include "io/session.h"

namespace corvane {

/// Reads (MEMO) after its header: opens the report with its banner and echoes the memo lines
/// to the console and the report up to the closing line.
void read_memo(Session& s, InputFile& in);
/// Reads (SYSTEM) from its header through its closing line, then sizes the node, element
/// and section tables.
void read_system(Session& s, InputFile& in);

}  // namespace corvane

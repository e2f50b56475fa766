// The input stage: opens the input file, reads its sections from (MEMO) to (QUIT) into the
// model store and closes it.
#pragma once

#include "io/session.h"

namespace corvane {

/// Opens, reads and closes the input file.
void read_input(Session& s);

}  // namespace corvane

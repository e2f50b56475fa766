// The report's blocks of the further load states: one a further case and a linear
// combination (heading, solution, end forces in case 1's layouts), and one an envelope (the
// bounds of every end force with the combinations that give them).
#pragma once

#include "io/session.h"

namespace corvane {

/// Writes the blocks of cases 2 … NCASES, then those of the linear combinations, then those
/// of the envelopes, each block opening and closing the report.
void report_load_states(Session& s);

}  // namespace corvane

// corvane --check: the input file read as a run reads it, and the findings of the check
// listed instead of a run.
#pragma once

#include "io/platform.h"

namespace corvane {

/// Reads the input file of `io`'s folder as a run does, writing no file and none of the run's
/// console, and lists every finding of the check on the console, one a line
/// ("corvane_inp.txt:<line>: <message>: "<text>""), then their count. Returns the exit
/// status: 0 when nothing was found, 1 when something was or the input stops a run (the stop
/// line then goes to the error stream), 2 after a fatal error.
int run_check(Platform& io);

}  // namespace corvane

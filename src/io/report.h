// The report file.
//
// The report is opened and closed around every block written to it: the first open of the
// run creates it, every later open appends. So the file on disk is complete up to the last
// finished block whenever a later stage stops the run.
#pragma once

#include "io/session.h"

namespace corvane {

/// Connects channel 11 to the report: creates it on the first call of the run, appends after.
void open_outfile(Session& s);
/// Disconnects channel 11, keeping the file.
void close_outfile(Session& s);

}  // namespace corvane

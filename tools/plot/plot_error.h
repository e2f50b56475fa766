// Why corvane-plot cannot draw: every failure of its input is one of these; run_guarded turns
// it, running out of memory and an ending signal into a line on the error stream and the exit
// status. Nothing else in the program writes to a stream or exits.
#pragma once

#include <new>
#include <string>

#include "io/platform.h"
#include "io/stop.h"

namespace corvane::plot {

/// An input that cannot be plotted. `line` is the line of a malformed record (0 when the
/// failure is not about one record); `message` is complete ("corvane_def.dat, line 7: …").
struct PlotError {
  std::string message;
  int line = 0;
};

/// Runs `body` (which returns the exit status) and ends every failure of it with one line on
/// the error stream: a PlotError or memory that runs out is status 1 (nothing written), a
/// signal that asked the program to end is 128 + its number, a console that cannot be written
/// 2. What the body had begun to write is taken back as it unwinds.
template <class F>
int run_guarded(Platform& io, F&& body) {
  int status = 1;
  try {
    return body();
  } catch (const PlotError& e) {
    io.error_line("corvane-plot: " + e.message);
  } catch (const std::bad_alloc&) {
    io.error_line("corvane-plot: not enough memory to read and draw the files of this run");
  } catch (const Fatal& f) {
    io.error_line("corvane-plot: " + f.text);
    status = f.status;
  }
  // The error line may wait for the console; both are out before the program ends (by a
  // signal, perhaps, which would drop what is still buffered).
  try {
    io.console_flush();
  } catch (const Fatal&) {
    if (status == 1) status = 2;
  }
  return status;
}

}  // namespace corvane::plot

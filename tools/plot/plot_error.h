// Why corvane-plot cannot draw: every failure of its input is one of these, caught by
// run_plot; nothing else in the program writes to a stream or exits.
#pragma once

#include <string>

namespace corvane::plot {

/// An input that cannot be plotted. `line` is the line of a malformed record (0 when the
/// failure is not about one record); `message` is complete ("corvane_def.dat, line 7: …").
struct PlotError {
  std::string message;
  int line = 0;
};

}  // namespace corvane::plot

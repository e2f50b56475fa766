// The program corvane-plot in the folder of a run: reads the CG files (and, for the caption,
// the report or the input file) and writes corvane_plot.svg as a new file.
#pragma once

#include "io/platform.h"

namespace corvane::plot {

/// The picture's name in the program's folder.
inline constexpr const char* kPlotFile = "corvane_plot.svg";

/// The whole program in the folder of `io`: tells on the console what it wrote and on the
/// error stream why it could not. Returns the exit status: 0 done, 1 nothing written.
/// With `replace`, the picture may replace a plain file of its name.
int run_plot(Platform& io, bool replace = false);

}  // namespace corvane::plot

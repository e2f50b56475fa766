// The program corvane-plot on the results file of a run: the diagram pictures
// (corvane_plot_N.svg, corvane_plot_V.svg, corvane_plot_M.svg) and the results page
// (corvane_res.html), each written as a new file.
#pragma once

#include <vector>

#include "io/platform.h"
#include "plot/diagrams.h"
#include "plot/state_tables.h"

namespace corvane::plot {

inline constexpr const char* kPageFile = "corvane_res.html";

/// What was asked for on the command line.
struct Request {
  std::vector<Diagram> diagrams;  // each once, in the order asked
  bool html = false;
  bool replace = false;  // the files asked for may replace plain files of their names
};

/// Reads corvane_res.json of the folder of `io` and writes what `request` asks for; tells on
/// the console what it wrote and on the error stream why it could not. Nothing is written
/// when any of the files exists already (with `replace`, when one is there that is not a
/// plain file). Returns the exit status: 0 done, 1 nothing written,
/// 2 no results file (the message says how to get one).
/// `state`, when chosen, is the load state the diagrams draw instead of case 1.
int run_results(Platform& io, const Request& request, const StateChoice& state = {});

}  // namespace corvane::plot

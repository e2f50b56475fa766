// Whether the report and CG files of a folder are those of the run that wrote its results
// file: corvane_res.json records what each of them held when its run left it (or that the
// run wrote none), and the folder's files are compared with that.
#pragma once

#include <initializer_list>
#include <string>

#include "io/platform.h"

namespace corvane::plot {

/// What is wrong when a file among `names` (the report and the CG and table files) in the
/// folder of `io` is not the file the run of the results file `json` (its text) wrote: "the
/// report corvane_out.txt is another run's (the run of corvane_res.json wrote none)". Empty
/// when each is the run's (byte for byte), is not there, or the results file records nothing.
/// A file that is not there is no mixture. Throws PlotError when `json` is malformed.
std::string another_runs_file(Platform& io, const std::string& json,
                              std::initializer_list<const char*> names);

}  // namespace corvane::plot

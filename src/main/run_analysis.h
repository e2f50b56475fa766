// The program entry with its banners and pauses, and the analysis sequence of one run.
#pragma once

#include "io/platform.h"
#include "io/session.h"
#include "main/options.h"

namespace corvane {

/// The whole analysis of one model: its stages in their fixed order (input, echo, initial CG
/// file, assembly, decomposition, load vector, solution, member forces, deformed CG file and
/// table, closing block), each with its framing lines and listings.
void run_analysis(Session& s);
/// The stages of run_analysis that read the model: the input, its echo and the initial CG
/// file.
void read_stages(Session& s);
/// The stages of run_analysis that solve the model read and write what the solution gives,
/// from the assembly to the closing block. A run in process repeats them after a change of
/// the model's section types.
void solve_stages(Session& s);

/// The line on standard error for the stop `st` of the run in `s`: "corvane: stopped: <what>,
/// <where>", and how the stop follows from an earlier line of the input when it does.
std::string stop_line(Session& s, const Stop& st);

/// One run of the program on `io`: banners, pauses and the analysis, and the results files
/// when `options` asks for them. Returns the exit status: 0 for the normal end, 1 for a stop
/// of the run, 2 after a fatal run-time error (or when a results file is in the way).
int run_program(Platform& io, const Options& options = {});

}  // namespace corvane

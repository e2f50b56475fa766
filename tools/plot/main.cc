// corvane-plot: draws the wire frames of a corvane run (corvane_ini.dat, corvane_def.dat in
// $CORVANE_DIR or the current folder) into corvane_plot.svg beside them; with options, the
// diagrams and the results page from the run's results file.
#include <cstdio>
#include <cstring>
#include <string>

#include "io/platform.h"
#include "plot/run_plot.h"
#include "plot/run_results.h"

#ifndef CORVANE_VERSION
// Turns the command line into a Request and hands it to one of two drawing routines. A lone
// --version or --help is answered first, on standard output. Otherwise the arguments are checked
// from left to right, and the first one that does not fit ends the program with the usage line and
// status 2, before any drawing starts. The version has to be a string literal, because it is
// joined to the text around it at compile time.
#define CORVANE_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "usage: corvane-plot [--diagram M|V|N]... [--html] | --help | --version\n";

/// The diagram a --diagram argument names; false when it names none.
bool diagram_named(const char* word, corvane::plot::Diagram& d) {
  // The letters come from diagram_letter(), so the match is exact and case counts. The output
  // argument changes only on a match.
  for (corvane::plot::Diagram k : corvane::plot::kDiagrams) {
    if (std::strcmp(word, corvane::plot::diagram_letter(k)) == 0) {
      d = k;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("corvane-plot " CORVANE_VERSION "\n", stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(
        "usage: corvane-plot [--diagram M|V|N]... [--html]\n"
        "Without options, draws the wire frames of a corvane run into corvane_plot.svg: the\n"
        "undeformed structure (corvane_ini.dat) light, the deformed one (corvane_def.dat)\n"
        "strong, with the node numbers, the deformation scale and the model's box.\n"
        "With the results file of the run (corvane_res.json, from corvane --results):\n"
        "  --diagram M|V|N  draws the bending moment, shear or axial force diagram with the\n"
        "                   supports, loads, reactions and deformed shape into\n"
        "                   corvane_plot_M.svg (_V, _N); may be given several times\n"
        "  --html           writes the results page corvane_res.html, which opens in any\n"
        "                   browser without a network\n"
        "Works in $CORVANE_DIR when set, else in the current folder; never overwrites a file.\n"
        "Exit status: 0 written, 1 nothing written (the reason is on standard error),\n"
        "2 a refused argument or no results file for the options.\n",
        stdout);
    return 0;
  }
  corvane::plot::Request request;
  for (int i = 1; i < argc; ++i) {
    corvane::plot::Diagram d{};
    // A second --html fails this test, matches no other branch and is refused.
    if (std::strcmp(argv[i], "--html") == 0 && !request.html) {
      request.html = true;
    } else if (std::strcmp(argv[i], "--diagram") == 0 && i + 1 < argc &&
               diagram_named(argv[i + 1], d)) {
      // Steps over the letter, which would otherwise be taken for the next option.
      ++i;
      bool seen = false;
      for (corvane::plot::Diagram k : request.diagrams) seen = seen || k == d;
      // Repeats are dropped and the order of first mention is kept: M, V, M gives M, V.
      if (!seen) request.diagrams.push_back(d);
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  corvane::SystemPlatform io;
  // One option is enough to choose the results file; the plain wire frame is drawn only when there
  // are none.
  if (request.html || !request.diagrams.empty()) return corvane::plot::run_results(io, request);
  return corvane::plot::run_plot(io);
}

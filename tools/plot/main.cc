// corvane-plot: draws the wire frames of a corvane run (corvane_ini.dat, corvane_def.dat in
// $CORVANE_DIR or the current folder) into corvane_plot.svg beside them.
#include <cstdio>
#include <cstring>

#include "io/platform.h"
#include "plot/run_plot.h"

#ifndef CORVANE_VERSION
#define CORVANE_VERSION "unknown"
#endif

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("corvane-plot " CORVANE_VERSION "\n", stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(
        "usage: corvane-plot\n"
        "Draws the wire frames of a corvane run into corvane_plot.svg: the undeformed\n"
        "structure (corvane_ini.dat) light, the deformed one (corvane_def.dat) strong, with\n"
        "the node numbers, the deformation scale and the model's box. Works in $CORVANE_DIR\n"
        "when set, else in the current folder; never overwrites corvane_plot.svg.\n"
        "Exit status: 0 written, 1 nothing written (the reason is on standard error).\n",
        stdout);
    return 0;
  }
  if (argc > 1) {
    std::fputs("usage: corvane-plot [--help | --version]\n", stderr);
    return 2;
  }
  corvane::SystemPlatform io;
  return corvane::plot::run_plot(io);
}

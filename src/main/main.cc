// corvane: linear static analysis of plane frames and trusses by the stiffness method.
// The model is read from corvane_inp.txt in the program's folder ($CORVANE_DIR, or the
// current folder); the report and the requested export files are written beside it.
#include "io/platform.h"
#include "main/run_analysis.h"

int main() {
  corvane::SystemPlatform io;
  return corvane::run_program(io);
}

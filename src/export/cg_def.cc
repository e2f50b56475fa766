// Placeholder until this stage is built.
#include "export/cg_def.h"

namespace corvane {

void cg_fd_def(Session&) {}

}  // namespace corvane

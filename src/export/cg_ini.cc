// Placeholder until this stage is built.
#include "export/cg_ini.h"

namespace corvane {

void cg_fd_ini(Session&) {}

}  // namespace corvane

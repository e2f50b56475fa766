// Placeholder until this stage is built.
#include "solver/ldlt.h"

namespace corvane {

void ldlt(Session&, int, int, int&) {}

}  // namespace corvane

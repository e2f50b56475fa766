// Placeholder until this stage is built.
#include "input/read_input.h"

namespace corvane {

void read_input(Session&) {}

}  // namespace corvane

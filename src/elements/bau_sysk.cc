// Placeholder until this stage is built.
#include "elements/bau_sysk.h"

namespace corvane {

void bau_sysk(Session&) {}

}  // namespace corvane

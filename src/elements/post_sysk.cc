// Placeholder until this stage is built.
#include "elements/post_sysk.h"

namespace corvane {

void post_sysk(Session&) {}

}  // namespace corvane

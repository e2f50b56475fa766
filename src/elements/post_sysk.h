// Member end forces from the solved degrees of freedom.
#pragma once

#include "io/session.h"

namespace corvane {

/// Writes the member end forces of every element to the console and the report.
void post_sysk(Session& s);

}  // namespace corvane

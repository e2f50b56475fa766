// The echo of the model read into the report: what the input sections have put into the store,
// as one report block.
#pragma once

#include "io/session.h"

namespace corvane {

/// Writes the echo of the model read: (SYSTEM), the control parameters when IPHIDN is not 0,
/// (NODE), (ELE), (SECTYP) and (DOF), as one report block.
void echo_input(Session& s);

}  // namespace corvane

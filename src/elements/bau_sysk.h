// Assembly of the system stiffness from the element matrices, with the element data blocks.
#pragma once

#include "io/session.h"

namespace corvane {

/// Forms every element matrix, writes its data block to the report and adds it into SYSK.
void bau_sysk(Session& s);

}  // namespace corvane

// The deflection table: undeformed and deformed positions of every element's end nodes and,
// for beam models, of the interior points of its deflection curve.
#pragma once

#include "io/session.h"

namespace corvane {

/// Writes the deflection table on channel 55; UVNODE must hold the nodal translations.
void xls_def(Session& s);

}  // namespace corvane

// --replace: the output files an earlier run left in the folder, removed before a run.
#pragma once

#include "io/platform.h"

namespace corvane {

/// Removes from the folder of `io` every output file a run of corvane writes (the report,
/// the CG files, the deflection table and the four results files) that is there as a plain
/// file. Nothing else is touched: a link, a folder or anything else of such a name stays, and
/// the run then stops at it as it would without the option. A file that cannot be removed
/// is named in one line on the error stream, and stays.
void remove_earlier_outputs(Platform& io);

}  // namespace corvane

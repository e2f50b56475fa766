// The open and close of an export file (the CG files and the deflection table): each is
// created new on its channel and closed within its writer, with a console record for each and
// the stop of the run when either fails.
#pragma once

#include <string_view>

#include "io/session.h"

namespace corvane {

/// Creates `file` on `channel` (status "new") and shows " opened: <name>"; when it cannot,
/// shows the outcome code with the text `failure` before the name (and `after` behind it),
/// and stops the run.
void open_export(Session& s, FileChannel& channel, const FileName& file,
                 std::string_view failure, std::string_view after = {});
/// Closes `channel`, keeping `file`, and shows " closed: <name>"; when it cannot, shows the
/// text `failure` before the name and stops the run.
void close_export(Session& s, FileChannel& channel, const FileName& file,
                  std::string_view failure);

}  // namespace corvane

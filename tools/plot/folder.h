// The files of a run's folder as corvane-plot reads and writes them: a whole file read into
// memory, and a picture or page created as a new file that is never written over.
#pragma once

#include <string>
#include <string_view>

#include "io/platform.h"
#include "plot/plot_error.h"

namespace corvane::plot {

enum class Read { ok, missing };

/// Reads a whole file of the folder; a file that is not there is `missing`, any other
/// failure a PlotError.
Read read_whole(Platform& io, const char* name, std::string& text);

/// The message of a failed create (an open outcome of FileChannel::open_new) of `path`.
std::string open_failure(int outcome, const std::string& path);

/// True when the folder holds something of that name (a file, a folder, a link).
bool exists_in_folder(Platform& io, std::string_view name);

/// Creates `name` in the folder as a new file (never over an existing one or through a
/// link) and writes `doc` into it, each LF-ended line as a record ending with CR LF, like
/// every file corvane writes. A file that could not be written completely is removed: it is
/// ours, and half a picture is none. Throws PlotError.
void write_new(Platform& io, std::string_view name, std::string_view doc);

}  // namespace corvane::plot

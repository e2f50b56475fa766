// The process around a run: what start-up settles before the run opens any file.
//
// A standard descriptor that was closed when the program started (cron, a daemon, `2>&-`)
// would be taken by the next file the run opens, and the console or error lines would land in
// that file. Start-up therefore opens /dev/null, read-only, on every one of the descriptors
// 0, 1 and 2 that is closed: a missing keyboard reads as an end of input, and a missing
// console or error stream refuses writes as a closed one does, while no file of the run can
// take their numbers. A file-size limit (`ulimit -f`) is made a failing write (EFBIG, the
// fatal write error) instead of a kill by SIGXFSZ.
#pragma once

namespace corvane {

/// Settles the standard descriptors and SIGXFSZ; false when a closed standard descriptor
/// could not be filled (then nothing of the run may start).
bool prepare_process();

}  // namespace corvane

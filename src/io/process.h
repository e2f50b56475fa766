// The process around a run: what start-up settles before the run opens any file, and the
// signals that ask the run to end.
//
// A standard descriptor that was closed when the program started (cron, a daemon, `2>&-`)
// would be taken by the next file the run opens, and the console or error lines would land in
// that file. Start-up therefore opens /dev/null, read-only, on every one of the descriptors
// 0, 1 and 2 that is closed: a missing keyboard reads as an end of input, and a missing
// console or error stream refuses writes as a closed one does, while no file of the run can
// take their numbers. A file-size limit (`ulimit -f`) is made a failing write (EFBIG, the
// fatal write error) instead of a kill by SIGXFSZ.
//
// SIGINT, SIGTERM and SIGHUP (those not ignored at start, as nohup ignores SIGHUP) are caught
// instead of killing the process in the middle of a write, which would leave a file ending
// inside a record. The handler only notes the signal; the run looks at the note after every
// record it writes and at the operator pause, and ends there as a fatal error would: every
// file is closed holding whole records, and main() then ends the process by the same signal.
// A second signal while that happens ends the process at once.
#pragma once

namespace corvane {

/// Settles the standard descriptors, SIGXFSZ and the ending signals; false when a closed
/// standard descriptor could not be filled (then nothing of the run may start).
bool prepare_process();

/// The signal that has asked the run to end, 0 when none has.
int ending_signal();

/// Throws the fatal error "interrupted by signal <name>" when a signal has asked the run to
/// end. Called at record boundaries and when a wait is interrupted.
void end_if_interrupted();

/// The end of the process after a run that ended with `status`: when a signal ended the run
/// (status 128 + its number), the process ends by that signal, with its default action, so
/// that whoever started it sees it interrupted; otherwise returns `status`.
int finish_process(int status);

/// The processors this process may run on (its affinity, as taskset sets it), at least 1.
int usable_processors();

}  // namespace corvane

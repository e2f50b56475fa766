// The two ways a run ends early: a stop (the program's own message on the console, one line
// "corvane: stopped: <what>, <where>" on standard error, exit status 1) and a fatal run-time
// error (one line on standard error, exit status 2). Both unwind to main(), which closes every
// channel; no stage ever calls exit().
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace corvane {

/// The run stops. Any message has already been written to the console; `what` says in plain
/// words what is wrong and `where` where it is (an input line, an element, an equation, a
/// file), for the line on standard error.
struct Stop {
  std::string what;
  std::string where;
  /// The input file's lines read when the run stopped (0 outside the reading): lines up to
  /// and including it have been seen by the readers.
  std::int64_t lines_read = 0;

  /// "corvane: stopped: <what>, <where>".
  std::string line() const {
    return "corvane: stopped: " + what + (where.empty() ? "" : ", " + where);
  }
};

/// A failure the program does not handle itself: end of input during a read, an I/O
/// failure, memory exhaustion, a signal that ends the run. `text` is what follows
/// "corvane: fatal: ", `status` the exit status (128 + the number of an ending signal).
struct Fatal {
  explicit Fatal(std::string text_, int status_ = 2) : text(std::move(text_)), status(status_) {}

  std::string text;
  int status = 2;
  /// A line of plain words after the fatal line, "corvane: <note>", when there is more to
  /// say (where the input file ended and what it lacks); empty when there is not.
  std::string note;

  /// "corvane: fatal: <text>".
  std::string line() const { return "corvane: fatal: " + text; }

  static Fatal memory() { return Fatal{"insufficient virtual memory"}; }
  /// "<condition>, unit <n>, file <name>".
  static Fatal on(const std::string& condition, int unit, const std::string& file) {
    return Fatal{condition + ", unit " + std::to_string(unit) + ", file " + file};
  }
  static Fatal eof(int unit, const std::string& file) {
    return on("end-of-file during read", unit, file);
  }
};

}  // namespace corvane

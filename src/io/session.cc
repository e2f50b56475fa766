// Stopping the run and the operator pause.
#include "io/session.h"

namespace corvane {

void stop(Session&) { throw Stop{}; }

void stop(Session& s, std::string_view message) {
  s.con.line(message);
  throw Stop{};
}

void wait_enter(Session& s) {
  static const Layout prompt{"A"};
  s.con.put_open(prompt, {"   corvane is waiting for your enter key strike...."});
  if (s.io.batch) {  // nobody waits at the keyboard: the console is that of empty lines fed in
    s.con.end_open_record();
    return;
  }
  if (!s.io.keyboard_discard_line()) throw Fatal::eof(5, "stdin");
  // At a terminal the operator's Enter has ended the prompt line on the screen; elsewhere
  // (a pipe, a file) the line end is written here, so that a captured log keeps one record
  // a line.
  if (!s.io.keyboard_is_terminal()) s.con.end_open_record();
}

}  // namespace corvane

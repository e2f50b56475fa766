// Input texts for the input-stage tests: the two-element frame section by section, so that a
// test replaces the one section it is about, and a reader of the last console record.
#pragma once

#include <string>

#include "input/dof.h"
#include "input/geometry.h"
#include "input/line_reader.h"
#include "input/load.h"
#include "input/memo_system.h"
#include "input/read_input.h"
#include "test_support.h"

namespace corvane::testing {

/// The sections of a model file, each with its header and closing line.
struct ModelText {
  std::string memo = "(MEMO)\ntwo-element frame, sway load at the top\nEND\n";
  std::string system =
      "(SYSTEM)\nELE_LIB = B2D_LIN\nCODE = XY\nMENTS = 2\nNODES = 3\nNSECTS = 1\nEND\n";
  std::string node = "(NODE)\nNODE= 1 : 0.0  0.0\nNODE= 2 : 4.0  0.0\nNODE= 3 : 4.0  3.0\nEND\n";
  std::string ele = "(ELE)\nELE= 1 : 1 2 : 1\nELE= 2 : 2 3 : 1\nEND\n";
  std::string sectyp = "(SECTYP)\nTYP= 1 : 20000.0  1500.0\nEND\n";
  std::string dof = "(DOF)\nNODE= 1 : 000\nNODE= 2 : 111\nNODE= 3 : 111\nEND\n";
  std::string load = "(LOAD)\nNODE= 3 : 1 : 10.0\nEND\n";
  std::string quit = "(QUIT)\n";

  std::string text() const { return memo + system + node + ele + sectyp + dof + load + quit; }
};

/// The last record of a console capture, with its CR LF.
inline std::string last_record(const std::string& console) {
  if (console.size() < 3) return console;
  const std::size_t p = console.rfind("\r\n", console.size() - 3);
  return p == std::string::npos ? console : console.substr(p + 2);
}

/// The console between the first `from` and the next `to` after it.
inline std::string between(const std::string& console, const std::string& from,
                           const std::string& to) {
  const std::size_t a = console.find(from);
  const std::size_t b = a == std::string::npos ? a : console.find(to, a + from.size());
  if (b == std::string::npos) return "<not found>";
  return console.substr(a + from.size(), b - a - from.size());
}

/// Opens the input file, reads its (MEMO) header and then the first `sections` sections
/// ((MEMO), (SYSTEM), (NODE), ...) without the pauses between them.
inline void read_sections(Session& s, InputFile& in, int sections) {
  static void (*const readers[])(Session&, InputFile&) = {
      read_memo, read_system, read_node, read_ele, read_sectyp, read_dof, read_load};
  open_file(s, in);
  std::string line;
  read_line(in, line);
  for (int k = 0; k < sections && k < 7; ++k) readers[k](s, in);
}

/// Reads `text` as the input file in a fresh sandbox; returns the run's outcome.
inline std::string read_model(Sandbox& sb, const std::string& text) {
  sb.input(text);
  return sb.run(read_input);
}

}  // namespace corvane::testing

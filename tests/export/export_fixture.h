// A model of two beams filled by hand, and the records of a file, for the in-process tests of
// the CG files and the deflection table.
#pragma once

#include <string>
#include <vector>

#include "model_builder.h"

namespace corvane::testing {

/// Three nodes, two beam elements 1-2 and 2-3 (lengths 50 and 60, one at 3:4, one upright),
/// the node slots numbered 1..9 node by node in NEQNOD and NEQELE, TTLDOF(k) = k / 100.
inline void two_beams(Model& m) {
  build_frame(m, "B2D_LIN", {{0.0, 0.0}, {30.0, 40.0}, {30.0, 100.0}}, {{1, 2, 1}, {2, 3, 1}},
              {{1.0E4, 1.0E5}}, {{1, 2, 3, 4, 5, 6}, {4, 5, 6, 7, 8, 9}}, 9);
  for (int n = 1; n <= 3; ++n) {
    for (int k = 1; k <= 3; ++k) m.NEQNOD(n, k) = 3 * (n - 1) + k;
  }
  for (int k = 1; k <= 9; ++k) m.case1().TTLDOF(k) = k / 100.0;
}

/// The records of a file, without their CR LF.
inline std::vector<std::string> records(const std::string& bytes) {
  std::vector<std::string> r;
  std::size_t from = 0;
  while (from < bytes.size()) {
    std::size_t end = bytes.find("\r\n", from);
    if (end == std::string::npos) end = bytes.size();
    r.push_back(bytes.substr(from, end - from));
    from = end + 2;
  }
  return r;
}

}  // namespace corvane::testing

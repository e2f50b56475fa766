// What the tests of whole analyses share: agreement to a relative tolerance, the beam section
// they use, the optional sections after (LOAD) added to a model file, and one member of span 6.
#pragma once

#include <cmath>
#include <string>

#include "solved_model.h"

namespace corvane::testing {

// Relative agreement to 1e-9 of the larger of |want| and `scale`.
#define EXPECT_CLOSE(want, got, scale)                                              \
  EXPECT_NEAR(want, got, 1e-9 * std::fmax(std::fabs(want), scale)) << #got

inline const std::string kSection = "TYP= 1 : 1.0E8  2.0E4\n";
inline constexpr double kEI = 2.0E4;

/// A model file with `sections` (the optional sections after (LOAD)) before (QUIT).
inline std::string with_sections(const std::string& file, const std::string& sections) {
  const std::size_t q = file.rfind("(QUIT)");
  return file.substr(0, q) + sections + file.substr(q);
}

/// One member of span 6 from (0, 0) to (6, 0) with the codes `dof` under `load`.
inline std::string span_6(const std::string& dof, const std::string& load,
                          const std::string& more = "") {
  return with_sections(model_file("B2D_LIN", 2, 1, 1, "NODE= 1 : 0 0\nNODE= 2 : 6 0\n",
                                  "ELE= 1 : 1 2 : 1\n", kSection, dof, load),
                       more);
}

}  // namespace corvane::testing

// The deformation scale SCGDEF that corvane drew the deformed CG file with, found in the
// report or, failing that, in the input file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "io/input_file.h"

namespace corvane::plot {

/// What the picture's caption says about the deformation scale.
struct Scale {
  std::optional<double> value;  // nullopt: not known
  std::string source;           // the file it was read from
};

/// The deformation scale SCGDEF as the report's list of control parameters gives it (written
/// only when the input sets IPHIDN); nullopt when the report has no such line.
std::optional<double> scale_from_report(std::string_view report);

/// The deformation scale as the (SYSTEM) section of the open input file sets it (10 when the
/// section does not name SCGDEF), read through the program's own line reader; nullopt when
/// the file's (MEMO) and (SYSTEM) sections cannot be found or the value is not a plain
/// number. A failed read is a fatal error, as in the program.
std::optional<double> scale_from_input(InputFile& in);

}  // namespace corvane::plot

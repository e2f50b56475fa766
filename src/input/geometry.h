// The geometric sections: node coordinates (NODE), element end nodes and section types (ELE),
// and the stiffness of each cross-section type (SECTYP).
#pragma once

#include "io/input_file.h"
#include "io/session.h"

namespace corvane {

/// The degree factor of polar node input: pi/180 rounded to single precision, used as a double.
inline constexpr double kDegree = 0.01745329238474369;

/// Reads (NODE) into XYNODE (Cartesian once it returns) and echoes it to the console.
void read_node(Session& s, InputFile& in);
/// Reads (ELE) into IENODE and IESECT and echoes them to the console.
void read_ele(Session& s, InputFile& in);
/// Reads (SECTYP) into EAEI and echoes it to the console.
void read_sectyp(Session& s, InputFile& in);

}  // namespace corvane

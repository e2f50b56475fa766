// The optional sections after (LOAD): (RELEASE) member end releases, (SUPPORT) springs and
// skewed supports, (WEIGHT) the weights of the section types.
#pragma once

#include "io/input_file.h"
#include "io/session.h"

namespace corvane {

/// Reads the lines of (RELEASE) after its header through its END: `ELE= e : NVM NVM`, a
/// three-digit code for end A and one for end B, 1 where the end force is released.
void read_release(Session& s, InputFile& in);
/// Reads the lines of (SUPPORT) after its header through its END: `SPR= n : k : stiffness`
/// and `SKEW= n : degrees`.
void read_support(Session& s, InputFile& in);
/// Reads the lines of (WEIGHT) after its header through its END: `TYP= t : w`.
void read_weight(Session& s, InputFile& in);

/// Stops when a free slot is held by nothing: every member end that carries its equation
/// releases that end force and no spring is on it (a node that turns freely, or a member
/// end that would slide). Run once the sections are read, before the assembly.
void check_released_nodes(Session& s);

}  // namespace corvane

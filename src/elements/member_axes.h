// The geometry of a two-node member: its length and the direction of its axis from node A to
// node B, taken from the node coordinates.
#pragma once

#include "model/model.h"

namespace corvane {

/// Length L and direction (cosΦ, sinΦ) of the axis of a member from node A to node B.
struct MemberAxes {
  double L = 0.0;
  double cos = 0.0;
  double sin = 0.0;
};

/// L = √(dx·dx + dy·dy), cosΦ = dx/L, sinΦ = dy/L with dx = XB − XA, dy = YB − YA; the
/// direction is left 0.0 when L is 0.0.
MemberAxes member_axes(const Model& m, int node_a, int node_b);

}  // namespace corvane

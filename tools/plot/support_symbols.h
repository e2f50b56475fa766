// The symbols of the supports: which way they stand from their node, and how they are drawn.
#pragma once

#include <string>
#include <vector>

#include "plot/page_geometry.h"
#include "plot/restraints.h"

namespace corvane::plot {

/// The unit vector of the members that meet each node, summed (page directions).
std::vector<P> member_directions(const Results& res, const Nodes& nodes);

/// The outward direction of a support symbol on the page, from the summed directions of the
/// members at its node and of the loads there (load_sides in force_shapes.h): a support that
/// holds Y stands below the node (above when the members hang down from it); one that holds
/// X only beside it, away from the members, and where they leave it neither way (a column),
/// on the side its loads do not come from, the right when they come from neither; a fixed
/// end is a wall on the side opposite the members, below on a tie.
P outward(const Support& s, P members, P loads);

/// The page distance from the node to the far side of a support symbol.
double symbol_depth(const Support& s);

/// The length of a spring's zigzag on the page.
inline constexpr double kSpringLength = 22.0;

/// A spring from the page point `c` out along the unit vector `o`: a zigzag and its ground.
void spring_symbol(std::string& out, P c, P o);

/// The symbol of support `s` at the page point `c`, standing out along the unit vector `o`
/// (springs as zigzags, a skewed support across its turned axes).
void support_symbol(std::string& out, const Support& s, P c, P o);

}  // namespace corvane::plot

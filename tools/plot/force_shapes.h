// Where the forces on the structure stand on the page: the arrows and outlines of the loads,
// the arrows of the reactions beside their supports, and where their values are written. The
// layers draw these shapes, and every label of a picture is kept off them and off the
// support symbols.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "plot/label_placement.h"
#include "plot/page_geometry.h"
#include "plot/results_file.h"
#include "plot/scene.h"

namespace corvane::plot {

/// A force as a straight arrow from tail to tip, or a moment as a curved arrow of radius r
/// around c (counter-clockwise on the page when ccw), with its value's label.
struct ForceArrow {
  int node = 0, slot = 0;  // slot 1 X, 2 Y, 3 the moment
  int element = 0;         // a load on a member at its point: the member (node 0)
  double value = 0.0;
  bool curved = false;
  P tail, tip;
  P c;
  double r = 0.0, start_deg = 0.0;
  bool ccw = false;
  Label label;
};

/// A distributed load component on a member: its outline (the member's ends, or a partial
/// load's, and the tails of its arrows there), its arrows and the labels of its intensities.
struct LoadOutline {
  int element = 0;
  std::array<P, 4> outline;
  std::vector<std::pair<P, P>> arrows;  // tail, tip
  std::vector<Label> labels;
};

struct ForceShapes {
  std::vector<LoadOutline> distributed;
  std::vector<ForceArrow> loads;      // the nodal loads, a load on an equation at its place
  std::vector<ForceArrow> member_points;  // point loads on members: force and moment arrows
  std::vector<ForceArrow> reactions;  // the reactions that are not zero
};

/// The shapes of the loads and reactions of `res` in the picture `sc`.
ForceShapes force_shapes(const Scene& sc, const Results& res);

/// For each node by number, the page directions from the node to the tails of the loads on
/// it and on the members at it, summed: the side its loads come from.
std::vector<P> load_sides(const Scene& sc, const Results& res, const Nodes& nodes);

/// Marks every arrow, outline and support symbol as taken, so that no label covers one.
void block_shapes(const Scene& sc, const Results& res, const ForceShapes& shapes,
                  LabelSpace& space);

}  // namespace corvane::plot

// The layers of the pictures, each an SVG group in page units: the members with their
// hinges, the supports, the loads, the reactions, the numbers, the deformed shape and the
// diagrams. The diagram pictures (diagrams.h) and the results page (html_page.h) draw the
// same groups.
#pragma once

#include <string>
#include <vector>

#include "plot/labels.h"
#include "plot/results_file.h"
#include "plot/scene.h"

namespace corvane::plot {

struct Label;

/// A label space in which the arrows and outlines of the loads and reactions and the support
/// symbols are taken: labels placed in it cover none of them.
LabelSpace shapes_taken(const Scene& sc, const Results& res);

/// The SVG groups, each ending with a line end. `per_member` draws every member's diagram as
/// its own path (data-e), else as a few merged paths per kind.
void put_members(std::string& out, const Scene& sc, const Results& res, bool per_member);
void put_supports(std::string& out, const Scene& sc, const Results& res);
/// `light` draws the loads light, behind a diagram.
void put_loads(std::string& out, const Scene& sc, const Results& res, LabelSpace& space,
               bool light = false);
void put_reactions(std::string& out, const Scene& sc, const Results& res, LabelSpace& space);
/// Node numbers beside the nodes and member numbers beside the members' middles, where they
/// cover no other number (none for models of more than 400 nodes and members).
void put_numbers(std::string& out, const Scene& sc, const Results& res, LabelSpace& space);
void put_deformed(std::string& out, const Scene& sc, const Results& res, bool per_member);
/// With `deferred` the diagram's values are not written but added to it, to be placed with
/// those of another outline drawn after this one.
void put_diagram(std::string& out, const Scene& sc, const Results& res, Diagram d,
                 bool per_member, bool visible, LabelSpace& space,
                 std::vector<Label>* deferred = nullptr);

}  // namespace corvane::plot

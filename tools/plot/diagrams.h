// The pictures drawn from a results file: the structure with its supports, hinges, loads and
// reactions, the deformed shape, and the diagrams of N, V and M. The layers (layers.h) are
// groups of SVG elements in page units on one map (scene.h); diagram_document() puts them
// together with a legend (legend.h) into one SVG picture per diagram, and the results page
// (html_page.h) puts the same groups into its inline picture.
#pragma once

#include <string>

#include "plot/labels.h"
#include "plot/layers.h"
#include "plot/legend.h"
#include "plot/restraints.h"
#include "plot/results_file.h"
#include "plot/scene.h"

namespace corvane::plot {

/// The SVG picture of one diagram with the structure, supports, loads, reactions, the
/// deformed shape and the legend; lines end with LF.
std::string diagram_document(const Results& res, Diagram d);
/// The SVG picture of diagram `d` of an envelope: its largest values (`upper`) and its
/// smallest (`lower`) as two outlines drawn to one scale over the structure, each extreme
/// with the number of the combination that gives it.
std::string envelope_document(const Results& upper, const Results& lower, Diagram d);

}  // namespace corvane::plot

// The legend of the pictures: the sign conventions, the scales, what the colours mean.
#pragma once

#include <string>
#include <vector>

#include "plot/results_file.h"
#include "plot/scene.h"

namespace corvane::plot {

/// The layers of a picture besides its diagrams that have a legend line: a picture of another
/// load state than case 1 draws no loads, and an envelope's no deformed shape or reactions.
struct DrawnLayers {
  bool deformed = true;
  bool loads = true;
  bool reactions = true;
};

/// The lines of the legend: sign convention, the scales, what the colours mean, for the
/// layers `drawn` only; coloured words as SVG tspans, or as HTML spans when `html`.
std::vector<std::string> legend_lines(const Scene& sc, const Results& res,
                                      const std::vector<Diagram>& shown, bool html = false,
                                      DrawnLayers drawn = {});

}  // namespace corvane::plot

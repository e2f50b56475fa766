// The legend of the pictures: the sign conventions, the scales, what the colours mean.
#pragma once

#include <string>
#include <vector>

#include "plot/results_file.h"
#include "plot/scene.h"

namespace corvane::plot {

/// The lines of the legend: sign convention, the scales, what the colours mean; coloured
/// words as SVG tspans, or as HTML spans when `html`.
std::vector<std::string> legend_lines(const Scene& sc, const Results& res,
                                      const std::vector<Diagram>& shown, bool html = false);

}  // namespace corvane::plot

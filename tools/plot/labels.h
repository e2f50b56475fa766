// The labels of the pictures: the space they share, and the form of the numbers they show.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace corvane::plot {

/// The page boxes (x0, y0, x1, y1) of the labels written so far: a label is written only where
/// it covers none of them, so groups that share one space keep their labels apart.
struct LabelSpace {
  std::vector<std::array<double, 4>> boxes;
};

/// A value as labels show it: four significant digits, "-" for negatives.
std::string label_number(double v);

}  // namespace corvane::plot

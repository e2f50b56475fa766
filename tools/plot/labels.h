// The labels of the pictures: the space they share, and the form of the numbers they show.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace corvane::plot {

/// The page boxes (x0, y0, x1, y1) taken so far, by labels written and by the arrows and
/// symbols they must not cover: a label is written only where it covers none of them, so
/// groups that share one space keep their labels apart. The boxes are filed in square cells
/// of the page, so that a large model's thousands of arrows are looked up by place.
class LabelSpace {
 public:
  void take(const std::array<double, 4>& box);
  /// Whether the box overlaps one taken.
  bool covers(const std::array<double, 4>& box) const;

 private:
  static constexpr double kCell = 32.0;
  std::vector<std::array<double, 4>> boxes_;
  std::map<std::pair<long, long>, std::vector<std::size_t>> cells_;
};

/// A value as labels show it: four significant digits, "-" for negatives.
std::string label_number(double v);

}  // namespace corvane::plot

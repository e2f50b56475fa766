// The map from the model to the page that every diagram picture uses, and the scales of what
// it draws.
//
// One map takes model coordinates to the page (equal scales, Y up) and is written on the
// root element (data-xmin, data-ymax, data-left, data-top, data-scale), so that a reader
// can take any drawn point back to the model. A diagram is drawn on its member, across it:
// the ordinate of a value v at station x is the point x along the member moved by
// v × (the diagram's scale, data-scale of its group, page units per unit of the value) along
// the member's +y axis for N and V, and along its −y axis for M, so that M lies on the side of
// the fibre it puts in tension. Each kind has one scale for the whole structure: its largest
// value is drawn as the same fraction of the model's size.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "plot/results_file.h"
#include "plot/round_off.h"

namespace corvane::plot {

enum class Diagram { N, V, M };
inline constexpr std::array<Diagram, 3> kDiagrams = {Diagram::N, Diagram::V, Diagram::M};

/// "N", "V" or "M".
const char* diagram_letter(Diagram d);
/// The name of the SVG file of one diagram: corvane_plot_M.svg and so on.
std::string diagram_file(Diagram d);

/// The map from the model to the page and the scales of everything drawn.
struct Scene {
  double xmin = 0.0, ymax = 0.0, scale = 1.0, left = 0.0, top = 0.0;
  double width = 0.0, height = 0.0;  // of the drawing area (the legend comes below)
  std::array<double, 3> diagram_scale{};  // page units per unit of N, V, M (0: all zero)
  std::array<double, 3> diagram_peak{};   // the largest |value| of N, V, M
  double deformation = 0.0;               // magnification of the displacements (0: none)
  double largest_displacement = 0.0;      // of a node, or of a member off its chord
  double load_scale = 0.0;                // page units per unit of distributed load
  double load_depth = 0.0;                // page units of the deepest load outline
  Magnitudes sizes;                       // what round-off is measured against
  /// The size of the quantity of diagram d: the force size for N and V, the moment's for M.
  double size_of(Diagram d) const { return d == Diagram::M ? sizes.moment : sizes.force; }
  double px(double mx) const { return left + (mx - xmin) * scale; }
  double py(double my) const { return top + (ymax - my) * scale; }
};

/// Sizes the picture of `res`: the model with the diagrams `shown` fills at most
/// width × height page units, plus a margin for supports, arrows and labels.
Scene plan_scene(const Results& res, double max_width, double max_height,
                 const std::vector<Diagram>& shown);

}  // namespace corvane::plot

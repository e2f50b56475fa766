// The pictures drawn from a results file: the structure with its supports, hinges, loads and
// reactions, the deformed shape, and the diagrams of N, V and M, each a group of SVG elements
// in page units; diagram_document() puts them together with a legend into one SVG picture per
// diagram, and the results page (html_page.h) puts the same groups into its inline picture.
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
  double load_scale = 0.0;                // page units per unit of distributed load
  double load_depth = 0.0;                // page units of the deepest load outline
  double px(double mx) const { return left + (mx - xmin) * scale; }
  double py(double my) const { return top + (ymax - my) * scale; }
};

/// Sizes the picture of `res`: the model with the diagrams `shown` fills at most
/// width × height page units, plus a margin for supports, arrows and labels.
Scene plan_scene(const Results& res, double max_width, double max_height,
                 const std::vector<Diagram>& shown);

/// How a node is held: the slots restrained, and the drawn kind.
struct Support {
  int node = 0;
  bool x = false, y = false, r = false;
  const char* kind = "";  // "fixed", "pin", "roller-x" (moves in X), "roller-y", "guided-x",
                          // "guided-y", "rotation"
};
/// The supports of the model, from the slots that have a reaction (restrained slots); when
/// no node has a reaction (a stopped run, whose reactions were not computed), from the
/// equation numbers: a node's slot whose equation is 0, or in the element form the slot of
/// a node where an element end's equation for it is 0.
std::vector<Support> supports_of(const Results& res);

/// The equation of each end slot of element `e`, in element slot order: the file's list, or
/// those of its nodes when the file gives none per element; empty when neither is there.
std::vector<int> end_equations(const Results& res, const ElementResult& e);

/// Where a load given on an equation (the element form) acts, by equation number: node and
/// slot of the first element end, in element order, that carries that equation; {0, 0} for
/// an equation no end carries (0 or beyond the last: the load acts on nothing).
std::vector<std::array<int, 2>> equation_places(const Results& res);

/// The nodes where element ends meet whose translations are joined (the same equation in X
/// and in Y, or both held at that node) while their rotations are not (different
/// equations): a hinge, by linked slots of two nodes at one point in the node form or by the
/// ends' own equations in the element form. A truss has none (every joint is a pin).
std::vector<int> hinge_nodes(const Results& res);

/// The page boxes (x0, y0, x1, y1) of the labels written so far: a label is written only where
/// it covers none of them, so groups that share one space keep their labels apart.
struct LabelSpace {
  std::vector<std::array<double, 4>> boxes;
};

/// The SVG groups, each ending with a line end. `per_member` draws every member's diagram as
/// its own path (data-e), else as a few merged paths per kind.
void put_members(std::string& out, const Scene& sc, const Results& res, bool per_member);
void put_supports(std::string& out, const Scene& sc, const Results& res);
void put_loads(std::string& out, const Scene& sc, const Results& res, LabelSpace& space);
void put_reactions(std::string& out, const Scene& sc, const Results& res, LabelSpace& space);
/// Node numbers beside the nodes and member numbers beside the members' middles, where they
/// cover no other number (none for models of more than 400 nodes and members).
void put_numbers(std::string& out, const Scene& sc, const Results& res, LabelSpace& space);
void put_deformed(std::string& out, const Scene& sc, const Results& res, bool per_member);
void put_diagram(std::string& out, const Scene& sc, const Results& res, Diagram d,
                 bool per_member, bool visible, LabelSpace& space);

/// The lines of the legend: sign convention, the scales, what the colours mean; coloured
/// words as SVG tspans, or as HTML spans when `html`.
std::vector<std::string> legend_lines(const Scene& sc, const Results& res,
                                      const std::vector<Diagram>& shown, bool html = false);

/// The SVG picture of one diagram with the structure, supports, loads, reactions, the
/// deformed shape and the legend; lines end with LF.
std::string diagram_document(const Results& res, Diagram d);

/// A value as labels show it: four significant digits, "-" for negatives.
std::string label_number(double v);

}  // namespace corvane::plot

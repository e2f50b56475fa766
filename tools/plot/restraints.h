// How the model is held and joined, read from a results file: the supports, the equations of
// the element ends, where a load given on an equation acts, and the hinges.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "plot/results_file.h"

namespace corvane::plot {

/// How a node is held: the slots restrained, and the drawn kind.
struct Support {
  int node = 0;
  bool x = false, y = false, r = false;  // at a skewed node, the turned slots x' and y'
  /// The slots held by springs (X, Y, rotation; turned at a skewed node), drawn as zigzags.
  std::array<bool, kSlots> spring{};
  /// The skew of the node's slots in degrees, when it has one.
  std::optional<double> skew;
  const char* kind = "";  // "fixed", "pin", "roller-x" (moves in X), "roller-y", "guided-x",
                          // "guided-y", "rotation"
};
/// The supports of the model, from the slots that have a reaction (restrained slots, and
/// slots on springs, which are marked as such); at a skewed node the kind is that of its
/// turned slots, from their equations; when
/// no node has a reaction (a stopped run, whose reactions were not computed), from the
/// equation numbers: a node's slot whose equation is 0, or in the element form the slot of
/// a node where an element end's equation for it is 0.
std::vector<Support> supports_of(const Results& res);

/// The equation of each end slot of element `e`, in element slot order: the file's list, or
/// those of its nodes when the file gives none per element; empty when neither is there.
std::vector<int> end_equations(const Results& res, const ElementResult& e);

/// Where a load given on an equation (the element form) acts, by equation number: node and
/// slot of the first element end, in element order, that carries that equation; an equation
/// no end carries is not there (the load acts on nothing).
std::map<int, std::array<int, 2>> equation_places(const Results& res);

/// The nodes where element ends meet whose translations are joined (the same equation in X
/// and in Y, or both held at that node) while their rotations are not (different
/// equations): a hinge, by linked slots of two nodes at one point in the node form or by the
/// ends' own equations in the element form. A truss has none (every joint is a pin).
std::vector<int> hinge_nodes(const Results& res);

}  // namespace corvane::plot

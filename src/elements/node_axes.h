// Skewed nodes: the X and Y slots of a node turned by its skew angle, for the element
// vectors and matrices whose ends meet such a node.
#pragma once

#include "model/model.h"

namespace corvane {

/// Whether element e has an end at a skewed node.
bool skewed_element(const Model& m, int e);
/// Turns the element vector v (NDOFEL entries, element DOF order) from global axes into the
/// axes of its end nodes (Tᵀ·v; the identity at a node without a skew).
void to_node_axes(const Model& m, int e, double* v);
/// Turns the element vector v from the axes of its end nodes into global axes (T·v).
void to_global_axes(const Model& m, int e, double* v);
/// Turns ELEK, the matrix of element e in global axes, into the axes of its end nodes:
/// Tᵀ·K·T.
void turn_matrix_to_node_axes(Model& m, int e);

}  // namespace corvane

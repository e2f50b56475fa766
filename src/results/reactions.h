// The support reactions of a solved model and the checks on its solution: the equilibrium
// of the whole structure and the residual of the solved equations.
//
// The end forces are those the member force recovery stored in the load state (the report's
// doubles). A slot whose equation is 0 at an element end is held by a support: the end forces
// the members receive there are what the support gives them, so the reaction is their sum,
// less any load the input put on that slot (the analysis drops such a load from the load
// vector, so it goes straight into the support). In the node form of the numbering a node's
// slot is restrained when its equation is 0; in the element form, when the equation of that
// slot is 0 at any element end at the node. Linked slots share an equation and have none.
#pragma once

#include <cstdint>
#include <vector>

#include "io/session.h"

namespace corvane {

/// End forces, displacements and reactions of a solved model, and the residual of its
/// equations.
struct Supports {
  std::vector<double> end_forces;          // MENTS × NDOFEL, element DOF order
  std::vector<double> displacement;        // NODES × 3: ux, uy, rz
  std::vector<double> reaction;            // NODES × 3: fx, fy, mz
  std::vector<unsigned char> restrained;   // NODES × 3: 1 where the slot has a reaction
  // With skewed nodes (else empty), NODES × 3: at a skewed node its displacements and
  // reactions in its turned axes (x', y', rotation); 0.0 elsewhere.
  std::vector<double> turned_displacement;
  std::vector<double> turned_reaction;
  double residual = 0.0;   // largest |K·u − P| over the equations, relative to the largest |P|
  int residual_equation = 0;  // where it is largest (0 when there is no equation)
  // The structure's force scale: its largest load (a concentrated force, or the resultant
  // of a member's distributed load) or reaction force.
  double force_scale = 0.0;

  double end_force(std::int64_t e, int i) const { return end_forces[(e - 1) * 6 + (i - 1)]; }
};

/// The displacements of every node from the TTLDOF of `ls`: through NEQNOD in the node form;
/// in the element form through the element ends, the last element at a node giving its
/// values (as the deformed configuration takes them).
void node_displacements(const Model& m, const LoadState& ls, Supports& r);

/// Takes the end forces of load state `ls` (its ENDFORCE), sums the reactions and, forming
/// every element's matrix, the residual K·u − P; the displacements are filled too. The state
/// must be solved and its end forces recovered.
void supports(Session& s, const LoadState& ls, Supports& r);

/// The balance of the whole structure: applied nodal loads, the resultants of the
/// distributed loads and the reactions, in X, Y and as a moment about the origin. Each
/// relative value is the sum divided by the sum of the sizes of all its terms, loads and
/// reactions alike (for the moment, |x·Fy| + |y·Fx| + |M| of each), and never by less than
/// a thousandth of the structure's force scale (times the structure's reach from the origin
/// for the moment), so that terms made small by round-off (a node at x = 1e-8 from polar
/// coordinates) do not make a miss of round-off look large.
struct Equilibrium {
  double fx = 0.0, fy = 0.0, mz = 0.0;
  double relative = 0.0;  // the largest of the three relative sums
};

/// The balance of load state `ls`, whose supports `r` holds.
Equilibrium equilibrium(const Model& m, const LoadState& ls, const Supports& r);

/// Whether a concentrated load of the input was dropped from the load vector: it stands on a
/// restrained slot (node form) or on an equation outside 1 … NDOFS (element form).
bool dropped(const Model& m, const Model::PointLoad& p);

}  // namespace corvane

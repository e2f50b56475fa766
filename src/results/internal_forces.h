// The internal forces along a member from statics, and what the results file gives of each
// member: its end forces in member axes, the stations with N, V, M and the deflection, the
// extremes and the closure at end B.
//
// Statics of the part of the member from A to a cut at x: the end forces at A and the
// distributed load between A and the cut are held by the internal forces at the cut. With the
// end forces at A in member axes nA (along x), vA (along y), mA, and the load intensities
// p (along x) and q (along y) per unit length, each linear from A to B:
//   N(x) = −nA − ∫p,   V(x) = vA + ∫q,   M(x) = −mA + vA·x + ∫(x − s)·q(s) ds,
// all integrals from 0 to x and exact for a linear load. N is positive in tension; M is
// positive when the fibre on the member's −y side is in tension (a beam drawn from left to
// right sags under a positive M), and V = dM/dx. At B the same forces meet the end forces
// there: N(L) = nB, V(L) = −vB, M(L) = mB; how far they miss is the member's closure.
#pragma once

#include <vector>

#include "elements/span_loads.h"
#include "model/model.h"

namespace corvane {

/// N, V and M at one point of a member.
struct InternalForces {
  double N = 0.0;
  double V = 0.0;
  double M = 0.0;
};

/// What the statics of one member needs: its length, the end forces at A in member axes and
/// the load intensities along (p) and across (q) the member at A and at B.
struct MemberStatics {
  double L = 0.0;
  double nA = 0.0, vA = 0.0, mA = 0.0;
  double pa = 0.0, pb = 0.0, qa = 0.0, qb = 0.0;
  const std::vector<SpanLoad>* spans = nullptr;  // loads along part of the member, or none

  /// The internal forces at distance x from A; a point load at exactly x counts when
  /// `with_point` is true (the station just past it).
  InternalForces at(double x, bool with_point = true) const;
  /// The points strictly between A and B where V changes sign, in increasing order; returns
  /// how many (0, 1 or 2) were written to `x`.
  int shear_sign_changes(double x[2]) const;
};

/// One station of a member.
struct Station {
  double x = 0.0;
  double N = 0.0, V = 0.0, M = 0.0;
  double deflection = 0.0;  // across the chord of the deformed member, towards local +y
  bool before_point = false;  // at a point load, without it (the station just before it)
};

/// The largest and the smallest value of a quantity along a member and where they are.
struct Extreme {
  double max = 0.0, at_max = 0.0;
  double min = 0.0, at_min = 0.0;
};

/// Everything the results give of one member.
struct MemberResult {
  int dofs = 0;          // 6 for a beam, 4 for a truss bar
  double global[6] = {};  // end forces in global axes, element DOF order (the report's)
  double local[6] = {};   // the same in member axes
  std::vector<Station> stations;
  Extreme N, V, M, deflection;
  double closure = 0.0;  // largest relative miss at B of N, V and M against the member's scale
};

/// The closure of a member is measured against no less than this fraction of the structure's
/// force scale (its largest load or reaction).
inline constexpr double kClosureFloor = 1e-3;

/// Fills `r` for element e of load state `ls` of a solved model from the state's end forces
/// (ENDFORCE, global axes): `grid` equally spaced stations from A to B (both ends included; at least
/// 2), and for a beam also every point where V changes sign, the ends of every partial load
/// and two stations at every point load, the first without it and the second with it. A truss
/// bar has one station at each end, with V, M and the deflection 0. `structure_scale` is the
/// structure's force scale (Supports::force_scale), which the closure's scale never falls
/// below a fraction of. `r` is reused from member to member.
void member_result(const Model& m, const LoadState& ls, int e, int grid, double structure_scale,
                   MemberResult& r);

}  // namespace corvane

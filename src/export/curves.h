// The member deflection curves of beam elements: the four curve functions, and the member
// quantities and deformed curve points that the deformed CG file and the deflection table
// share, so that both draw the very same points.
#pragma once

#include <vector>

#include "elements/span_loads.h"
#include "model/model.h"

namespace corvane {

// Every formula is evaluated left to right as written, products before sums, so that the CG
// file, the table and the results agree to the last bit. The three that the results evaluate
// some hundred times a member are defined here, so that the compiler may share the ratio x/L
// among them.

/// Linear interpolation of the axial end displacements a (at A) and b (at B) at distance x
/// from node A along a member of length L.
inline double def_axial(double L, double a, double b, double x) {
  return (x / L) * b + (1.0 - x / L) * a;
}
/// The cubic with end deflections vA, vB and end rotations thA, thB at distance x from A.
inline double def_hermite(double L, double vA, double thA, double vB, double thB, double x) {
  const double xi = x / L;
  const double xi2 = xi * xi;
  const double xi3 = xi2 * xi;
  return (2.0 * xi3 - 3.0 * xi2 + 1.0) * vA + (xi3 - 2.0 * xi2 + xi) * L * thA +
         (3.0 * xi2 - 2.0 * xi3) * vB + (xi3 - xi2) * L * thB;
}
/// Axial displacement of a bar held at both ends under an axial load varying linearly from
/// pa to pb; 0.0 when EA is 0.0.
double def_axload(double EA, double L, double pa, double pb, double x);
/// Deflection of a beam clamped at both ends under a transverse load varying linearly from
/// qa to qb; 0.0 when EI is 0.0.
inline double def_trload(double EI, double L, double qa, double qb, double x) {
  // A member without bending stiffness draws no load deflection, as one without axial
  // stiffness draws no axial load displacement.
  if (EI == 0.0) return 0.0;
  const double xi = x / L;
  const double xi2 = xi * xi;
  const double xi3 = xi2 * xi;
  const double T = L * L * x * x / (120.0 * EI);
  return T * ((xi3 - 3.0 * xi + 2.0) * qb + (-xi3 + 5.0 * xi2 - 7.0 * xi + 3.0) * qa);
}

/// What the deflection curve of one beam element needs: its geometry, stiffness, end
/// displacements in member axes, end rotations and load intensities in member axes.
struct MemberCurve {
  double XA = 0.0, YA = 0.0;  // node A
  double L = 0.0, cos = 0.0, sin = 0.0;
  double EA = 0.0, EI = 0.0;
  double uA = 0.0, uB = 0.0;    // axial end displacements u'A, u'B
  double vA = 0.0, vB = 0.0;    // transverse end displacements v'A, v'B
  double thA = 0.0, thB = 0.0;  // end rotations
  double pa = 0.0, qa = 0.0, pb = 0.0, qb = 0.0;
  const std::vector<SpanLoad>* spans = nullptr;  // loads along the member, or none
};

/// The displacement of the clamped member under its loads along it (c.spans): along (u)
/// and across (v) the member at distance x from A, added to u and v.
void add_spans_shape(const MemberCurve& c, double x, double& u, double& v);

/// The member quantities of beam element e in load state `ls`, its DOF values taken from the
/// state's TTLDOF through NEQELE (0.0 for an equation number outside 1..NDOFS; see
/// element_dof); at a released end the member's own displacement there, recovered from the
/// others.
MemberCurve member_curve(const Model& m, const LoadState& ls, int e);

/// A point in global axes.
struct Point {
  double X = 0.0;
  double Y = 0.0;
};

/// The deformed position of the curve point at distance x from node A, the displacements
/// magnified by `scale`.
Point curve_point(const MemberCurve& c, double scale, double x);

}  // namespace corvane

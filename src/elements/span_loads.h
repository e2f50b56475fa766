// Loads on part of a beam member: a point force and moment at a distance a from end A, or a
// load varying linearly from a to b. Their fixed-end forces, and what they add to the statics
// and to the shape of the member clamped at both ends, all in member axes.
#pragma once

namespace corvane {

/// A load along a member in member axes (x from A to B, y to its left, moments
/// counter-clockwise): a point force (fx, fy) and moment m at x = a, or intensities per unit
/// length from (pa, qa) at x = a to (pb, qb) at x = b, along and across the member.
struct SpanLoad {
  bool point = true;
  double a = 0.0, b = 0.0;
  double fx = 0.0, fy = 0.0, m = 0.0;
  double pa = 0.0, qa = 0.0, pb = 0.0, qb = 0.0;
};

/// The forces the ends of a member of length L clamped at both ends give it under the load,
/// in member axes and the order nA, vA, mA, nB, vB, mB (the sign of the element's fixed-end
/// forces). Added to f.
void add_span_fixed_end_forces(const SpanLoad& w, double L, double f[6]);

/// What the load between A and a cut at x adds to the internal forces there (N positive in
/// tension, M positive when the −y fibre is in tension, the conventions of the member
/// statics). A point load at exactly x counts when `with_point` is true.
void add_span_internal_forces(const SpanLoad& w, double x, bool with_point, double& N,
                              double& V, double& M);

/// The displacement at x of a member of length L clamped at both ends under the load: along
/// (u, stiffness EA) and across (v, stiffness EI) the member; 0.0 for a stiffness of 0.0.
/// Added to u and v.
void add_span_clamped_shape(const SpanLoad& w, double L, double EA, double EI, double x,
                            double& u, double& v);

/// Resolves a force (X, Y) in global axes onto the axes of a member with direction
/// (cosΦ, sinΦ): along and across it.
inline void to_member_axes(double c, double s, double X, double Y, double& along,
                           double& across) {
  along = c * X + s * Y;
  across = -s * X + c * Y;
}

/// Turns six end forces in member axes (nA, vA, mA, nB, vB, mB) of a member with direction
/// (cosΦ, sinΦ) into global axes (the element's DOF order).
void member_to_global(double c, double s, const double local[6], double global[6]);

}  // namespace corvane

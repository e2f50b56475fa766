// End releases of a beam member: its matrix and fixed-end forces condensed for the released
// end forces, and the released ends' displacements recovered from the others.
#pragma once

namespace corvane {

/// Which end forces of a member are released, in member axes and the order nA, vA, mA, nB,
/// vB, mB.
struct Releases {
  bool r[6] = {};
  bool any() const { return r[0] || r[1] || r[2] || r[3] || r[4] || r[5]; }
  /// Whether the member can move without straining when its end nodes are held: both ends'
  /// N, both ends' V, or both ends' M with either V (it turns about one end).
  bool mechanism() const {
    return (r[0] && r[3]) || (r[1] && r[4]) || (r[2] && r[5] && (r[1] || r[4]));
  }
};

/// The 6 × 6 stiffness of a beam member of length L in member axes, DOF order u, v, θ at A
/// and at B.
void member_stiffness(double ea, double ei, double L, double k[6][6]);

/// Condenses k and the fixed-end forces f (member axes) for the released end forces: each
/// released DOF is eliminated in turn, so that its force is zero whatever the other DOFs and
/// the loads; its row and column of k and its entry of f are left zero. The releases must
/// not be a mechanism.
void condense(double k[6][6], double f[6], const Releases& rel);

/// The released DOFs' displacements of u (member axes) from the others, k and f being the
/// member's matrix and fixed-end forces before condensation: those that make the released
/// end forces k·u + f zero.
void recover_released(const double k[6][6], const double f[6], const Releases& rel,
                      double u[6]);

/// Turns a matrix in member axes of a member with direction (cosΦ, sinΦ) into global axes:
/// Tᵀ·k·T, T turning each end's (X, Y) into (along, across).
void member_matrix_to_global(double c, double s, const double k[6][6], double K[6][6]);

}  // namespace corvane

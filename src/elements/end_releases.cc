// Static condensation of a beam member for its released end forces.
#include "elements/end_releases.h"

namespace corvane {

// Builds a beam member's stiffness in member axes, eliminates its released end forces and turns
// the result into global axes. member_stiffness fills the k that condense then overwrites in
// place, so recover_released needs its own unreduced k and f. No function checks for a zero length
// or a zero pivot; the caller must rule these out.
void member_stiffness(double ea, double ei, double L, double k[6][6]) {
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) k[i][j] = 0.0;
  }
  const double a = ea / L, b12 = 12.0 * ei / (L * L * L), b6 = 6.0 * ei / (L * L),
               b4 = 4.0 * ei / L, b2 = 2.0 * ei / L;
  k[0][0] = k[3][3] = a;
  k[0][3] = k[3][0] = -a;
  k[1][1] = k[4][4] = b12;
  k[1][4] = k[4][1] = -b12;
  k[1][2] = k[2][1] = k[1][5] = k[5][1] = b6;
  k[4][2] = k[2][4] = k[4][5] = k[5][4] = -b6;
  k[2][2] = k[5][5] = b4;
  k[2][5] = k[5][2] = b2;
}

void condense(double k[6][6], double f[6], const Releases& rel) {
  for (int i = 0; i < 6; ++i) {
    if (!rel.r[i]) continue;
    // The pivot already carries earlier eliminations: with both axial forces released, the second
    // would be a − a·a/a = 0.
    const double d = k[i][i];
    for (int j = 0; j < 6; ++j) {
      if (j == i) continue;
      const double c = k[j][i] / d;
      for (int l = 0; l < 6; ++l) {
        // With only mA released, k[5][5] falls from 4·EI/L to 4 − 2·2/4 = 3·EI/L.
        if (l != i) k[j][l] -= c * k[i][l];
      }
      f[j] -= c * f[i];
    }
    // Cleared only now, since every other row needed row i and f[i] intact; the zeros also make
    // later pivots leave this DOF alone.
    for (int j = 0; j < 6; ++j) k[i][j] = k[j][i] = 0.0;
    f[i] = 0.0;
  }
}

void recover_released(const double k[6][6], const double f[6], const Releases& rel,
                      double u[6]) {
  // k_RR·u_R = −(f_R + k_RK·u_K), solved by elimination without pivots (k_RR is positive
  // definite when the releases are no mechanism).
  int idx[6], n = 0;
  for (int i = 0; i < 6; ++i) {
    if (rel.r[i]) idx[n++] = i;
  }
  double a[6][7];
  for (int r = 0; r < n; ++r) {
    double rhs = -f[idx[r]];
    for (int j = 0; j < 6; ++j) {
      // Only unreleased entries of u are read, so the released ones may hold anything on entry.
      if (!rel.r[j]) rhs -= k[idx[r]][j] * u[j];
    }
    for (int c = 0; c < n; ++c) a[r][c] = k[idx[r]][idx[c]];
    a[r][n] = rhs;
  }
  for (int p = 0; p < n; ++p) {
    for (int r = p + 1; r < n; ++r) {
      const double c = a[r][p] / a[p][p];
      for (int j = p; j <= n; ++j) a[r][j] -= c * a[p][j];
    }
  }
  for (int p = n - 1; p >= 0; --p) {
    double v = a[p][n];
    // Running backwards, the released displacements read here are already solved.
    for (int j = p + 1; j < n; ++j) v -= a[p][j] * u[idx[j]];
    u[idx[p]] = v / a[p][p];
  }
}

void member_matrix_to_global(double c, double s, const double k[6][6], double K[6][6]) {
  // T is block diagonal: per end [c s 0; −s c 0; 0 0 1].
  double T[6][6] = {};
  for (int end = 0; end < 2; ++end) {
    const int o = 3 * end;
    T[o][o] = c;
    T[o][o + 1] = s;
    T[o + 1][o] = -s;
    T[o + 1][o + 1] = c;
    T[o + 2][o + 2] = 1.0;
  }
  double kt[6][6];
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      double v = 0.0;
      for (int l = 0; l < 6; ++l) v += k[i][l] * T[l][j];
      kt[i][j] = v;
    }
  }
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      double v = 0.0;
      for (int l = 0; l < 6; ++l) v += T[l][i] * kt[l][j];
      K[i][j] = v;
    }
  }
}

}  // namespace corvane

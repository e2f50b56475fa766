// The turn of a skewed node's X and Y slots: global (X, Y) = R·(x', y') with R the rotation
// by the node's skew angle.
#include "elements/node_axes.h"

namespace corvane {

namespace {

// Applies to each end's (X, Y) pair of v the rotation of its node, or its transpose.
void turn(const Model& m, int e, double* v, bool transpose) {
  const int ns = m.NDOFEL / 2;
  for (int end = 0; end < 2; ++end) {
    const Model::Skew* sk = m.skew(m.IENODE(e, end + 1));
    if (sk == nullptr) continue;
    const double c = sk->cos, s = transpose ? -sk->sin : sk->sin;
    double& x = v[end * ns];
    double& y = v[end * ns + 1];
    const double X = c * x - s * y, Y = s * x + c * y;
    x = X;
    y = Y;
  }
}

}  // namespace

bool skewed_element(const Model& m, int e) {
  return !m.SKEW_OF.empty() && (m.skew(m.IENODE(e, 1)) != nullptr || m.skew(m.IENODE(e, 2)) != nullptr);
}

void to_node_axes(const Model& m, int e, double* v) { turn(m, e, v, true); }

void to_global_axes(const Model& m, int e, double* v) { turn(m, e, v, false); }

void turn_matrix_to_node_axes(Model& m, int e) {
  if (!skewed_element(m, e)) return;
  const int n = m.NDOFEL;
  double col[6];
  // K·T column by column (T turns a column of node-axis values into global ones: each
  // column of K·T is K times a column of T, i.e. the rows of K turned as a vector), then
  // Tᵀ·(K·T) row by row.
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) col[j - 1] = m.ELEK(i, j);
    // Row i of K·T is (row i of K)·T = (Tᵀ·(row i)ᵀ)ᵀ.
    to_node_axes(m, e, col);
    for (int j = 1; j <= n; ++j) m.ELEK(i, j) = col[j - 1];
  }
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= n; ++i) col[i - 1] = m.ELEK(i, j);
    to_node_axes(m, e, col);
    for (int i = 1; i <= n; ++i) m.ELEK(i, j) = col[i - 1];
  }
}

}  // namespace corvane

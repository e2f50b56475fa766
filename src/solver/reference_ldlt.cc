// The plain loops of LDLT on the full-height store.
//
// The entries are reached through LSKYCOL directly (the entry of row j and column k at
// LSKYCOL(k) + k - j), which is the addressing of lsky() without its checks: every row and
// column number here lies in 1..NDOFS.
#include "solver/reference_ldlt.h"

#include <cassert>
#include <cmath>

namespace corvane {

namespace {

// Column k of SYSK as a 0-based array running up from the diagonal: col(k)[k - j] is the
// entry of row j.
struct Columns {
  Model& m;
  double* col(std::int64_t k) const { return m.SYSK.data() + (m.LSKYCOL(k) - 1); }
  double& diag(std::int64_t k) const { return m.SYSK.data()[m.LSKYCOL(k) - 1]; }
};

}  // namespace

Pivots decompose_reference(Model& m) {
  Pivots out;
  const std::int64_t n = m.NDOFS;
  assert(m.LSKYMAX == (n * n - n) / 2 + n);  // at full height
  const Columns c{m};
  bool warned = false;

  for (std::int64_t i = 1; i <= n; ++i) {
    double* ci = c.col(i);
    double d = 0.0;
    if (i == 1) {
      d = ci[0];
      // Written so that a pivot that is not a number is a zero pivot too.
      if (!(std::fabs(d) > kFirstPivotMin)) {
        out.zero_row = 1;
        return out;
      }
    } else {
      const double kii = ci[0];
      d = kii;
      for (std::int64_t k = 1; k < i; ++k) {
        double t = ci[i - k] * c.diag(k);
        t = t * ci[i - k];
        d = d - t;
      }
      ci[0] = d;
      if (d == 0.0 || std::isnan(d)) {
        out.zero_row = i;
        return out;
      }
      if (!warned && std::fabs(d) <= kLostDigits * std::fabs(kii)) {
        warned = true;
        out.lost_row = i;
      }
    }
    for (std::int64_t j = i + 1; j <= n; ++j) {
      double* cj = c.col(j);
      double v = cj[j - i];
      for (std::int64_t k = 1; k < i; ++k) {
        double t = cj[j - k] * c.diag(k);
        t = t * ci[i - k];
        v = v - t;
      }
      cj[j - i] = v / d;
    }
  }

  for (std::int64_t i = 1; i <= n; ++i) {
    if (c.diag(i) < 0.0) ++out.nneg;
  }
  return out;
}

void solve_reference(Model& m) {
  const std::int64_t n = m.NDOFS;
  assert(m.LSKYMAX == (n * n - n) / 2 + n);  // at full height
  const Columns c{m};

  // Forward substitution with U transposed.
  for (std::int64_t i = 2; i <= n; ++i) {
    const double* ci = c.col(i);
    double v = m.RHS(i);
    for (std::int64_t k = 1; k < i; ++k) v = v - ci[i - k] * m.RHS(k);
    m.RHS(i) = v;
  }
  // Diagonal scaling.
  for (std::int64_t i = 1; i <= n; ++i) m.RHS(i) = m.RHS(i) / c.diag(i);
  // Back substitution with U.
  for (std::int64_t i = n - 1; i >= 1; --i) {
    double v = m.RHS(i);
    for (std::int64_t k = i + 1; k <= n; ++k) v = v - c.col(k)[k - i] * m.RHS(k);
    m.RHS(i) = v;
  }
}

}  // namespace corvane

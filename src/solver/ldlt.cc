// Decomposition of SYSK in place into U(transposed)·D·U, and the solution of RHS in place.
//
// A run works on the profile store (profile_ldlt.h). The plain loops below, on the store at
// full height, are the reference it is tested against: the decomposition goes row by row and
// every sum runs over all earlier rows, so the full-height columns are used as they are. The
// entries are reached through LSKYCOL directly (the entry of row j and column k at
// LSKYCOL(k) + k - j), which is the addressing of lsky() without its checks: every row and
// column number here lies in 1..NDOFS. Both report the same records at the same rows.
#include "solver/ldlt.h"

#include <cmath>
#include <string>

#include "io/report.h"
#include "model/thresholds.h"
#include "solver/profile_ldlt.h"
#include "solver/skyline.h"

namespace corvane {

namespace {

// "剛性行列が特異行列です!入力データをチェックせよ." in Shift-JIS: the stiffness matrix is
// singular, look over the input data.
constexpr const char* kSingular =
    " \x8d\x84\x90\xab\x8d\x73\x97\xf1\x82\xaa\x93\xc1\x88\xd9\x8d\x73\x97\xf1\x82\xc5\x82\xb7"
    "!\x93\xfc\x97\xcd\x83\x66\x81\x5b\x83\x5e\x82\xf0\x83\x60\x83\x46\x83\x62\x83\x4e\x82\xb9"
    "\x82\xe6.";

// Column k of SYSK as a 0-based array running up from the diagonal: col(k)[k - j] is the
// entry of row j.
struct Columns {
  Model& m;
  double* col(std::int64_t k) const { return m.SYSK.data() + (m.LSKYCOL(k) - 1); }
  double& diag(std::int64_t k) const { return m.SYSK.data()[m.LSKYCOL(k) - 1]; }
};

// A zero pivot: the console record, the report record, and the stop. SYSK stays as it is,
// partly decomposed.
[[noreturn]] void zero_pivot(Session& s, std::int64_t i) {
  if (i == 1) {
    s.con.list({i, "...error! zero pivot in LDLT"});
  } else {
    s.con.list({i, "error! zero pivot in LDLT"});
  }
  open_outfile(s);
  s.out.list({kSingular});
  close_outfile(s);
  stop_without_message(s,
                       "the stiffness matrix is singular (zero pivot): the structure can move "
                       "without resistance, a support, link or member is missing",
                       equation_place(s.m, i));
}

// The warning on the first pivot that has lost its digits; the run goes on.
void lost_digits(Session& s, std::int64_t i) {
  s.io.error_line("corvane: warning: equation " + std::to_string(i) +
                  " is singular to working precision; the results are not reliable");
}

// Negative pivots: the report record and the stop, once the whole decomposition is stored.
void negative_pivots(Session& s, int nneg) {
  if (nneg != 0) {
    open_outfile(s);
    s.out.list({" warning: negative diagonals in [D]! "});
    close_outfile(s);
    std::int64_t first = 1;  // the first equation whose pivot is negative
    while (first < s.m.NDOFS && !(s.m.SYSK(s.m.LSKYCOL(first)) < 0.0)) ++first;
    stop(s, "  warning: negative pivot(s) in LDLT-decomposition",
         "the stiffness matrix is not positive definite: " + std::to_string(nneg) +
             " negative pivot(s) (a mechanism hidden by rounding, or a negative EA or EI)",
         "the first " + equation_place(s.m, first));
  }
}

void decompose(Session& s, int& nneg) {
  Model& m = s.m;
  const std::int64_t n = m.NDOFS;
  const Columns c{m};
  bool warned = false;

  for (std::int64_t i = 1; i <= n; ++i) {
    double* ci = c.col(i);
    double d = 0.0;
    if (i == 1) {
      d = ci[0];
      // Written so that a pivot that is not a number is a zero pivot too.
      if (!(std::fabs(d) > kFirstPivotMin)) zero_pivot(s, 1);
    } else {
      const double kii = ci[0];
      d = kii;
      for (std::int64_t k = 1; k < i; ++k) {
        double t = ci[i - k] * c.diag(k);
        t = t * ci[i - k];
        d = d - t;
      }
      ci[0] = d;
      if (d == 0.0 || std::isnan(d)) zero_pivot(s, i);
      if (!warned && std::fabs(d) <= kLostDigits * std::fabs(kii)) {
        warned = true;
        lost_digits(s, i);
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

  nneg = 0;
  for (std::int64_t i = 1; i <= n; ++i) {
    if (c.diag(i) < 0.0) ++nneg;
  }
  negative_pivots(s, nneg);
}

// The same decomposition on the profile store, with the same records at the same rows.
void decompose_on_profile(Session& s, int& nneg) {
  const Pivots p = decompose_profile(s.m);
  if (p.lost_row != 0) lost_digits(s, p.lost_row);
  if (p.zero_row != 0) zero_pivot(s, p.zero_row);
  nneg = p.nneg;
  negative_pivots(s, nneg);
}

void solve(Session& s) {
  Model& m = s.m;
  const std::int64_t n = m.NDOFS;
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

}  // namespace

void ldlt(Session& s, int idec, int isol, int& nneg) {
  if (s.m.full_height) {
    if (idec != 0) decompose(s, nneg);
    if (isol != 0) solve(s);
  } else {
    if (idec != 0) decompose_on_profile(s, nneg);
    if (isol != 0) solve_profile(s.m);
  }
}

void list_factors(Session& s) {
  static const Layout diag{"TR5,\"  D   ( \",I6,\",\",I6,\" )= \",E12.5"};
  static const Layout upper{"TR5,\"  LT  ( \",I6,\",\",I6,\" )= \",E12.5"};
  open_outfile(s);
  s.out.list({"   +------ LDLT-Decomposed System Stiffness -------+"});
  for_listed_sysk(s, kSingle1Em16, [&](std::int64_t j, std::int64_t k, double v) {
    s.out.put(j == k ? diag : upper, {j, k, v});
  });
  close_outfile(s);
}

void list_solution(Session& s) {
  const Model& m = s.m;
  static const Layout report_dof{"TR5,\" dof #\",I6,\": \",E12.5"};
  static const Layout console_dof{"TR5,\" dof# \",I6,\" = \",E12.5"};
  open_outfile(s);
  s.out.list({"   +---- Computed Nodal Degrees-of-Freedom --------+"});
  for (std::int64_t i = 1; i <= m.NDOFS; ++i) {
    if (std::fabs(m.TTLDOF(i)) >= kSingle1Em8) s.out.put(report_dof, {i, m.TTLDOF(i)});
  }
  close_outfile(s);
  s.con.list({"   +------ Computed Nodal Degrees-of-Freedom ------+"});
  for (std::int64_t i = 1; i <= m.NDOFS; ++i) s.con.put(console_dof, {i, m.TTLDOF(i)});
}

}  // namespace corvane

// LDLT: the decomposition of SYSK in place into U(transposed)·D·U with the records of what it
// met, the solution of RHS in place, and the listings of the factors and the solution.
//
// A run decomposes on the profile store (profile_ldlt.h); a session set to the full-height
// store uses the plain loops of the reference (reference_ldlt.h) instead. Both return what
// they met, which is reported here, in one place.
#include "solver/ldlt.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "io/report.h"
#include "model/thresholds.h"
#include "solver/ordering.h"
#include "solver/profile_ldlt.h"
#include "solver/reference_ldlt.h"
#include "solver/profile.h"

namespace corvane {

namespace {

// "剛性行列が特異行列です!入力データをチェックせよ." in Shift-JIS: the stiffness matrix is
// singular, look over the input data.
constexpr const char* kSingular =
    " \x8d\x84\x90\xab\x8d\x73\x97\xf1\x82\xaa\x93\xc1\x88\xd9\x8d\x73\x97\xf1\x82\xc5\x82\xb7"
    "!\x93\xfc\x97\xcd\x83\x66\x81\x5b\x83\x5e\x82\xf0\x83\x60\x83\x46\x83\x62\x83\x4e\x82\xb9"
    "\x82\xe6.";

// A zero pivot at row `row` of the store, the equation i: the console record, the report
// record, and the stop. SYSK stays as it is, partly decomposed. Equation 1 has a record of
// its own, as its pivot has a test of its own.
[[noreturn]] void zero_pivot(Session& s, std::int64_t row) {
  const std::int64_t i = equation_at(s.m, row);
  if (i == 1) {
    s.con.list({i, "...error! zero pivot in LDLT"});
  } else {
    s.con.list({i, "error! zero pivot in LDLT"});
  }
  s.stop_message = s.con.last_record();  // the report's open and close lines follow it
  open_outfile(s);
  s.out.list({kSingular});
  close_outfile(s);
  stop_without_message(s,
                       "the stiffness matrix is singular (zero pivot): the structure can move "
                       "without resistance, a support, link or member is missing",
                       equation_place(s.m, i));
}

// The warning on the first pivot that has lost its digits, at row `row` of the store; the
// run goes on.
void lost_digits(Session& s, std::int64_t row) {
  const std::int64_t i = equation_at(s.m, row);
  s.io.error_line("corvane: warning: equation " + std::to_string(i) +
                  " is singular to working precision; the results are not reliable");
}

// Negative pivots: the report record and the stop, once the whole decomposition is stored.
void negative_pivots(Session& s, int nneg) {
  if (nneg != 0) {
    open_outfile(s);
    s.out.list({" warning: negative diagonals in [D]! "});
    close_outfile(s);
    std::int64_t first = 1;  // the first row of the store whose pivot is negative
    while (first < s.m.NDOFS && !(s.m.SYSK(s.m.LSKYCOL(first)) < 0.0)) ++first;
    stop(s, "  warning: negative pivot(s) in LDLT-decomposition",
         "the stiffness matrix is not positive definite: " + std::to_string(nneg) +
             " negative pivot(s) (a mechanism hidden by rounding, or a negative EA or EI)",
         "the first " + equation_place(s.m, equation_at(s.m, first)));
  }
}

// What the decomposition met, reported in the order it met it: the warning on a pivot that
// lost its digits, then the zero-pivot stop or, once every row is stored, the count of the
// negative pivots and their stop.
void report_pivots(Session& s, const Pivots& p, int& nneg) {
  if (p.lost_row != 0) lost_digits(s, p.lost_row);
  if (p.zero_row != 0) zero_pivot(s, p.zero_row);
  nneg = p.nneg;
  negative_pivots(s, nneg);
}

// Whether the model has a member end released.
bool has_releases(const Model& m) {
  for (const Releases& r : m.RELEASES) {
    if (r.any()) return true;
  }
  return false;
}

// Releases at several members can free a motion that no single member or node shows. Its
// pivot holds only what the rounding of the turned, condensed member matrices left, which
// the elimination may have magnified above the working-precision test. The row whose pivot
// is smallest against its diagonal is tested by its null vector: the motion is free when K
// takes it with no more force than the rounding of forming K (each entry a dozen operations),
// of the decomposition (one per entry of the longest column) and of the product itself (as
// many) can leave. A sound structure's smallest pivot leaves a residual of about its
// pivot's share of the diagonal, many orders above that bound. The stop names the row's
// equation, which moves in the motion.
void free_motion(Session& s, const std::vector<double>& assembled) {
  Model& m = s.m;
  std::int64_t row = 0, longest = 0;
  double least = 0.0;
  for (std::int64_t i = 1; i <= m.NDOFS; ++i) {
    const double k = assembled[static_cast<std::size_t>(m.LSKYCOL(i) - 1)];
    const double ratio = std::fabs(m.SYSK(m.LSKYCOL(i))) / std::fabs(k);
    if (row == 0 || ratio < least) {
      row = i;
      least = ratio;
    }
    longest = std::max(longest, i + 1 - column_top(m, i));
  }
  if (row == 0) return;
  const double bound = static_cast<double>(12 + 2 * longest) * std::numeric_limits<double>::epsilon();
  if (!(null_vector_residual(m, assembled, row) <= bound)) return;
  const std::int64_t i = equation_at(m, row);
  s.con.list({i, "error! free motion in LDLT"});
  s.stop_message = s.con.last_record();
  open_outfile(s);
  s.out.list({kSingular});
  close_outfile(s);
  stop_without_message(s,
                       "the stiffness matrix is singular: the structure can move without "
                       "resistance (releases at several members can free a motion together), a "
                       "release too many or a support missing",
                       equation_place(m, i));
}

}  // namespace

void ldlt(Session& s, int idec, int isol, int& nneg) {
  const bool reference = s.sysk_store == SyskStore::full_height;
  if (idec != 0) {
    // With releases the store as assembled is kept for the test of a free motion.
    const bool released = has_releases(s.m) && s.m.family() == Family::beam;
    std::vector<double> assembled;
    if (released) assembled.assign(s.m.SYSK.data(), s.m.SYSK.data() + s.m.LSKYMAX);
    report_pivots(s, reference ? decompose_reference(s.m) : decompose_profile(s.m), nneg);
    if (released) free_motion(s, assembled);
  }
  if (isol != 0) {
    if (reference) {
      solve_reference(s.m);
    } else {
      solve(s, s.m.RHS.data());
    }
  }
}

void solve(Session& s, double* rhs) {
  Model& m = s.m;
  if (m.IPLACE.size() == 0) {
    solve_profile(m, rhs);
    return;
  }
  const std::int64_t n = m.NDOFS;
  std::vector<double> r(static_cast<std::size_t>(n));
  for (std::int64_t q = 1; q <= n; ++q) r[m.IPLACE(q) - 1] = rhs[q - 1];
  solve_profile(m, r.data());
  for (std::int64_t q = 1; q <= n; ++q) rhs[q - 1] = r[m.IPLACE(q) - 1];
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

void solve_state(Session& s, LoadState& ls) {
  Model& m = s.m;
  for (std::int64_t i = 1; i <= m.NDOFS; ++i) m.RHS(i) = ls.PVEC(i);
  int nneg = 0;  // not counted when only solving
  ldlt(s, /*idec=*/0, /*isol=*/1, nneg);
  for (std::int64_t i = 1; i <= m.NDOFS; ++i) ls.TTLDOF(i) = m.RHS(i);
}

void solve_states(Session& s, const std::vector<LoadState*>& states) {
  Model& m = s.m;
  if (s.sysk_store == SyskStore::full_height || states.size() < 2) {
    for (LoadState* ls : states) solve_state(s, *ls);
    return;
  }
  // The vectors in the order of the store, solved together, then in the equations' order.
  const std::int64_t n = m.NDOFS;
  const bool placed = m.IPLACE.size() != 0;
  std::vector<std::vector<double>> r(states.size(), std::vector<double>(static_cast<std::size_t>(n)));
  std::vector<double*> rs;
  for (std::size_t j = 0; j < states.size(); ++j) {
    for (std::int64_t q = 1; q <= n; ++q) {
      r[j][static_cast<std::size_t>(placed ? m.IPLACE(q) - 1 : q - 1)] = states[j]->PVEC(q);
    }
    rs.push_back(r[j].data());
  }
  solve_profile_many(m, rs);
  for (std::size_t j = 0; j < states.size(); ++j) {
    for (std::int64_t q = 1; q <= n; ++q) {
      states[j]->TTLDOF(q) = r[j][static_cast<std::size_t>(placed ? m.IPLACE(q) - 1 : q - 1)];
    }
  }
  // What solve_state leaves in RHS: the solution of the last.
  for (std::int64_t q = 1; q <= n; ++q) m.RHS(q) = states.back()->TTLDOF(q);
}

void list_solution_rows(Session& s, const LoadState& ls) {
  const Model& m = s.m;
  static const Layout report_dof{"TR5,\" dof #\",I6,\": \",E12.5"};
  s.out.list({"   +---- Computed Nodal Degrees-of-Freedom --------+"});
  for (std::int64_t i = 1; i <= m.NDOFS; ++i) {
    if (std::fabs(ls.TTLDOF(i)) >= kSingle1Em8) s.out.put(report_dof, {i, ls.TTLDOF(i)});
  }
}

void list_solution(Session& s) {
  const Model& m = s.m;
  static const Layout console_dof{"TR5,\" dof# \",I6,\" = \",E12.5"};
  open_outfile(s);
  list_solution_rows(s, m.case1());
  close_outfile(s);
  s.con.list({"   +------ Computed Nodal Degrees-of-Freedom ------+"});
  for (std::int64_t i = 1; i <= m.NDOFS; ++i) s.con.put(console_dof, {i, m.case1().TTLDOF(i)});
}

}  // namespace corvane

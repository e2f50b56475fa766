// The store of SYSK: the column heights from the element equation numbers, the addressing of
// the entries and the listings.
#include "solver/profile.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

#include "io/report.h"
#include "model/thresholds.h"
#include "solver/ordering.h"

namespace corvane {

namespace {

// From this many equations on, LSKYCOL alone is a large table; the store is then sized from
// the elements before LSKYCOL is written (see size_profile).
constexpr std::int64_t kTallStore = std::int64_t{1} << 24;

// The place in SYSK of equation k of element e, 0 when it takes no part (outside 1..NDOFS).
std::int64_t place_in(const Model& m, std::int64_t e, std::int64_t k) {
  const std::int64_t q = m.NEQELE(e, k);
  return q >= 1 && q <= m.NDOFS ? place_of(m, q) : 0;
}

// The smallest place of the equations of element e, NDOFS + 1 when it has none.
std::int64_t lowest_equation(const Model& m, std::int64_t e) {
  std::int64_t low = m.NDOFS + std::int64_t{1};
  for (std::int64_t k = 1; k <= m.NEQELE.cols(); ++k) {
    const std::int64_t q = place_in(m, e, k);
    if (q >= 1) low = std::min(low, q);
  }
  return low;
}

// The number of entries of the profile, from the element equations alone: NDOFS diagonals,
// and above each column the rows from its top down to the diagonal.
std::int64_t profile_size(const Model& m) {
  const std::int64_t n = m.NDOFS;
  std::vector<std::pair<std::int64_t, std::int64_t>> tops;  // (column, a top below it)
  for (std::int64_t e = 1; e <= m.NEQELE.rows(); ++e) {
    const std::int64_t low = lowest_equation(m, e);
    for (std::int64_t k = 1; k <= m.NEQELE.cols(); ++k) {
      const std::int64_t q = place_in(m, e, k);
      if (q >= 1 && low < q) tops.emplace_back(q, low);
    }
  }
  std::sort(tops.begin(), tops.end());  // the first pair of a column holds its top
  std::int64_t size = n;
  for (std::size_t i = 0; i < tops.size(); ++i) {
    if (i == 0 || tops[i].first != tops[i - 1].first) size += tops[i].first - tops[i].second;
  }
  return size;
}

}  // namespace

void size_profile(Model& m) {
  const std::int64_t n = m.NDOFS;
  // With very many equations SYSK is created first, so that a store the machine cannot hold
  // is refused before the gigabytes of LSKYCOL have been written.
  const bool tall = n >= kTallStore;
  if (tall) m.SYSK.create(profile_size(m));
  // LSKYCOL first holds the top of every column, then its position.
  for (std::int64_t j = 1; j <= n; ++j) m.LSKYCOL(j) = j;
  for (std::int64_t e = 1; e <= m.NEQELE.rows(); ++e) {
    const std::int64_t low = lowest_equation(m, e);
    for (std::int64_t k = 1; k <= m.NEQELE.cols(); ++k) {
      const std::int64_t q = place_in(m, e, k);
      if (q >= 1 && low < m.LSKYCOL(q)) m.LSKYCOL(q) = low;
    }
  }
  std::int64_t next = 1;
  for (std::int64_t j = 1; j <= n; ++j) {
    const std::int64_t height = j - m.LSKYCOL(j) + 1;
    m.LSKYCOL(j) = next;
    next += height;
  }
  m.LSKYMAX = next - 1;
  if (!tall) m.SYSK.create(m.LSKYMAX);
  assert(m.SYSK.size() == m.LSKYMAX);
}

void size_full_height(Model& m) {
  const std::int64_t n = m.NDOFS;
  m.LSKYMAX = (n * n - n) / 2 + n;
  // SYSK is created before LSKYCOL is filled, so that a store too large for the machine is
  // refused before any of its memory has been touched.
  m.SYSK.create(m.LSKYMAX);
  if (n >= 1) {
    m.LSKYCOL(1) = 1;
    for (std::int64_t j = 2; j <= n; ++j) m.LSKYCOL(j) = m.LSKYCOL(j - 1) + j - 1;
  }
}

std::int64_t lsky(Session& s, std::int64_t j, std::int64_t k) {
  if (j > k) {
    stop(s, " error: j>k, not right_upper/LSKY", "an entry below the diagonal was asked for",
         "row " + std::to_string(j) + ", column " + std::to_string(k));
  }
  const std::int64_t p = s.m.LSKYCOL(k) + k - j;
  if (p > s.m.LSKYMAX) {
    s.con.list({p, " error: larger than LSKYMAX/LSKY"});
    stop_without_message(s, "an entry lies beyond the stored matrix",
                         "row " + std::to_string(j) + ", column " + std::to_string(k));
  }
  if (j < column_top(s.m, k)) return 0;  // above the top: no position, the entry is 0.0
  return p;
}

std::int64_t lsky_swap(Session& s, std::int64_t i, std::int64_t k) {
  const Model& m = s.m;
  if (i <= 0 || i > m.NDOFS) {
    s.con.list({i, " error:row#<=0 or NDOFS<row#/LSKY_SWAP"});
    stop_without_message(s, "an element names an equation " + std::to_string(i) +
                                " outside 1 ... NDOFS = " + std::to_string(m.NDOFS));
  }
  if (k <= 0 || k > m.NDOFS) {
    s.con.list({k, " error:clm#<=0 or NDOFS<clm#/LSKY_SWAP"});
    stop_without_message(s, "an element names an equation " + std::to_string(k) +
                                " outside 1 ... NDOFS = " + std::to_string(m.NDOFS));
  }
  // The entry of the two equations sits at their places in the order of elimination.
  std::int64_t j = place_of(m, i);
  std::int64_t c = place_of(m, k);
  if (j > c) std::swap(j, c);
  const std::int64_t p = m.LSKYCOL(c) + c - j;
  // The profile holds every pair of one element's equations, so the assembly never asks for
  // an entry above a top; one that did would find no room in the table either.
  if (p > m.LSKYMAX || j < column_top(m, c)) {
    s.con.list({p, " error: larger than LSKYMAX/LSKY_SWAP"});
    stop_without_message(s, "an entry lies beyond the stored matrix",
                         "row " + std::to_string(j) + ", column " + std::to_string(c));
  }
  return p;
}

void print_sysk(Session& s) {
  static const Layout entry{"\" SYSK(\",I5,\",\",I5,\")=\",E12.5"};
  for_listed_sysk(s, kSingle1Em13,
                  [&](std::int64_t j, std::int64_t k, double v) { s.con.put(entry, {j, k, v}); });
}

void list_sysk(Session& s) {
  static const Layout entry{"TR5,\"  SYSK( \",I6,\",\",I6,\" )= \",E12.5"};
  open_outfile(s);
  s.out.list({"   +------ System Stiffness Matrix (symmetric) -----+"});
  for_listed_sysk(s, kSingle1Em13,
                  [&](std::int64_t j, std::int64_t k, double v) { s.out.put(entry, {j, k, v}); });
  close_outfile(s);
}

}  // namespace corvane

// Storage of the symmetric system matrix SYSK and the addressing of its entries.
//
// Only the upper triangle is kept, column after column: the diagonal of column k sits at
// LSKYCOL(k), the entry of row j above it at LSKYCOL(k) + k - j. A run keeps each column from
// its top, the first row an element couples to it, down to the diagonal (solver/profile.h); an
// entry above the top has no position and reads as 0.0. At full height every top is row 1.
#include "solver/skyline.h"

#include <string>

#include "io/report.h"
#include "model/thresholds.h"

namespace corvane {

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
  std::int64_t j = i;
  std::int64_t c = k;
  if (i > k) {
    j = k;
    c = i;
  }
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

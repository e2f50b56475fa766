// The column heights of SYSK from the element equation numbers.
#include "solver/profile.h"

#include <algorithm>

namespace corvane {

void size_profile(Model& m) {
  const std::int64_t n = m.NDOFS;
  // LSKYCOL first holds the top of every column, then its position.
  for (std::int64_t j = 1; j <= n; ++j) m.LSKYCOL(j) = j;
  for (std::int64_t e = 1; e <= m.NEQELE.rows(); ++e) {
    std::int64_t low = n + 1;
    for (std::int64_t k = 1; k <= m.NEQELE.cols(); ++k) {
      const std::int64_t q = m.NEQELE(e, k);
      if (q >= 1 && q <= n) low = std::min(low, q);
    }
    for (std::int64_t k = 1; k <= m.NEQELE.cols(); ++k) {
      const std::int64_t q = m.NEQELE(e, k);
      if (q >= 1 && q <= n && low < m.LSKYCOL(q)) m.LSKYCOL(q) = low;
    }
  }
  std::int64_t next = 1;
  for (std::int64_t j = 1; j <= n; ++j) {
    const std::int64_t height = j - m.LSKYCOL(j) + 1;
    m.LSKYCOL(j) = next;
    next += height;
  }
  m.LSKYMAX = next - 1;
  m.SYSK.create(m.LSKYMAX);
}

}  // namespace corvane

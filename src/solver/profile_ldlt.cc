// The decomposition and solution on the profile store (see profile_ldlt.h for why they give
// the bits of the plain loops).
//
// The decomposition goes by blocks of kLanes neighbouring columns, left to right. Within a
// block it forms row after row, from the highest top of the block's columns down to its last
// diagonal, the entries of that row in all the block's columns at once: they are independent
// sums, one a lane, and each is a chain of subtractions in increasing k. The first product of
// every term, W(k) = S(k, j)·D(k), is formed once, when S(k, j) is final, and kept in a buffer
// for the rows below; each term then costs one multiplication by S(k, i), loaded once for all
// lanes, and one subtraction. A lane whose column starts lower than the block's highest top
// holds W = 0.0 above its top: those terms are the exact zeros the plain loops subtract.
//
// Blocks are shared among threads: a block needs, for its row i, the finished column i, and for
// its own diagonal rows all the columns before it; columns are finished block after block, so
// the blocks that follow one another run side by side up to where their rows meet the columns
// still in work. The pivots are met in row order whatever the threads do.
#include "solver/profile_ldlt.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "solver/profile.h"

namespace corvane {

namespace {

constexpr int kLanes = 8;
typedef double Lanes __attribute__((vector_size(kLanes * sizeof(double))));

int thread_setting = 0;  // 0: as many as the processors this process may use

// Below this many product terms the decomposition runs on one thread: starting threads would
// cost more than they save.
constexpr double kTermsPerThread = 4.0e6;

// SYSK seen by rows and columns: entry (i, j), top(j) <= i <= j, is a[off[j] - i].
struct Profile {
  explicit Profile(Model& m) : a(m.SYSK.data()), n(m.NDOFS), off(n + 2), top(n + 2) {
    for (std::int64_t j = 1; j <= n; ++j) {
      off[j] = m.LSKYCOL(j) - 1 + j;
      top[j] = column_top(m, j);
    }
  }
  double& at(std::int64_t i, std::int64_t j) const { return a[off[j] - i]; }

  double* a;
  std::int64_t n;
  std::vector<std::int64_t> off;
  std::vector<std::int64_t> top;
};

bool is_negative_zero(double v) { return v == 0.0 && std::signbit(v); }

// Forms column j by the plain loops, terms with rows above a column's top included as the
// zeros they are: the way to follow an infinity or a NaN, which a zero does not cancel.
// `k` holds the assembled entries of rows top(j) … j. Returns the pivot of row j.
double plain_column(const Profile& p, std::int64_t j, const std::vector<double>& k) {
  const std::int64_t tj = p.top[j];
  // Above the top of column j every entry is a zero times finite factors: nothing to add.
  for (std::int64_t r = tj; r < j; ++r) {
    double s = k[r - tj];
    for (std::int64_t q = tj; q < r; ++q) {
      double t = p.at(q, j) * p.at(q, q);
      t = t * (q >= p.top[r] ? p.at(q, r) : 0.0);
      s = s - t;
    }
    p.at(r, j) = s / p.at(r, r);
  }
  double d = k[j - tj];
  for (std::int64_t q = tj; q < j; ++q) {
    double t = p.at(q, j) * p.at(q, q);
    t = t * p.at(q, j);
    d = d - t;
  }
  return d;
}

// The state the threads of one decomposition share.
struct Shared {
  Shared(const Profile& profile, std::int64_t count) : p(profile), blocks(count) {}
  const Profile& p;
  std::int64_t blocks;
  std::atomic<std::int64_t> next_block{0};
  std::atomic<std::int64_t> done{0};      // every column up to this one is finished
  std::atomic<bool> ended{false};          // a zero pivot has ended the decomposition
  Pivots out;                              // written by the thread of the pivot row only
};

// One thread's buffers: the assembled entries of the block and the first products W, lane
// by lane, one element a row from the block's highest top.
struct Buffers {
  std::vector<Lanes> kb;
  std::vector<Lanes> w;
};

// The sum of the entries of row i in all lanes: s = K(i, ·) - Σ W(k, ·)·S(k, i), k from
// `from` to i - 1 in increasing order.
__attribute__((always_inline)) inline void row_sum(Lanes& out, const Profile& p,
                                                   const Lanes* kb, const Lanes* w,
                                                   std::int64_t t0, std::int64_t i,
                                                   std::int64_t from) {
  Lanes s = kb[i - t0];
  const double* u = p.a + (p.off[i] - from);
  const Lanes* wk = w + (from - t0);
  const std::int64_t len = i - from;
  for (std::int64_t q = 0; q < len; ++q) s = s - wk[q] * u[-q];
  out = s;
}

// Waits until every column up to `col` is finished; false when the decomposition has ended.
bool wait_for(Shared& sh, std::int64_t col, std::int64_t& seen) {
  while (seen < col) {
    if (sh.ended.load(std::memory_order_acquire)) return false;
    seen = sh.done.load(std::memory_order_acquire);
    if (seen < col) std::this_thread::yield();
  }
  return true;
}

// Decomposes block b (columns j0 … j0 + jb - 1). False when the decomposition ends here or
// has ended elsewhere.
__attribute__((always_inline)) inline bool block(Shared& sh, Buffers& buf, std::int64_t b,
                                                 std::int64_t& seen) {
  const Profile& p = sh.p;
  const std::int64_t j0 = 1 + b * kLanes;
  const int jb = static_cast<int>(std::min<std::int64_t>(kLanes, p.n - j0 + 1));
  std::int64_t t0 = j0;
  for (int c = 0; c < jb; ++c) t0 = std::min(t0, p.top[j0 + c]);
  const std::int64_t rows = j0 + jb - t0;
  if (static_cast<std::int64_t>(buf.kb.size()) < rows) {
    buf.kb.resize(rows);
    buf.w.resize(rows);
  }
  Lanes* kb = buf.kb.data();
  Lanes* w = buf.w.data();
  for (std::int64_t r = 0; r < rows; ++r) kb[r] = Lanes{};
  for (int c = 0; c < jb; ++c) {
    const std::int64_t j = j0 + c;
    for (std::int64_t r = p.top[j]; r <= j; ++r) kb[r - t0][c] = p.at(r, j);
  }

  Lanes finite{};  // lane c turns NaN once an entry of its column is not finite
  // The rows above the block: every lane whose column reaches the row.
  for (std::int64_t i = t0; i < j0; ++i) {
    if (!wait_for(sh, i, seen)) return false;
    Lanes s;
    row_sum(s, p, kb, w, t0, i, std::max(p.top[i], t0));
    const double d = p.at(i, i);
    const Lanes x = s / d;
    Lanes wi{};
    for (int c = 0; c < jb; ++c) {
      if (p.top[j0 + c] <= i) {
        p.at(i, j0 + c) = x[c];
        wi[c] = x[c] * d;
      }
    }
    w[i - t0] = wi;
    finite = finite + (x - x);
  }
  // The diagonal rows of the block, each the pivot of one lane and a row of those after it.
  if (!wait_for(sh, j0 - 1, seen)) return false;
  for (int c0 = 0; c0 < jb; ++c0) {
    const std::int64_t i = j0 + c0;
    Lanes s;
    row_sum(s, p, kb, w, t0, i, std::max(p.top[i], t0));
    double d = s[c0];
    if (!(finite[c0] == 0.0)) {
      std::vector<double> k(static_cast<std::size_t>(i - p.top[i] + 1));
      for (std::int64_t r = p.top[i]; r <= i; ++r) k[r - p.top[i]] = kb[r - t0][c0];
      d = plain_column(p, i, k);
    }
    Pivots& out = sh.out;
    if (i == 1) {
      // Written so that a pivot that is not a number is a zero pivot too.
      if (!(std::fabs(d) > kFirstPivotMin)) out.zero_row = 1;
    } else if (d == 0.0 || std::isnan(d)) {
      out.zero_row = i;
    } else if (out.lost_row == 0 && std::fabs(d) <= kLostDigits * std::fabs(kb[i - t0][c0])) {
      out.lost_row = i;
    }
    if (out.zero_row == 0 && std::isinf(d) && i < p.n) {
      // Every later entry of row i is a zero or a NaN, and times the infinite pivot it makes
      // the next pivot a NaN.
      out.zero_row = i + 1;
    }
    if (out.zero_row != 0) {
      sh.ended.store(true, std::memory_order_release);
      return false;
    }
    p.at(i, i) = d;
    const Lanes x = s / d;
    Lanes wi{};
    for (int c = c0 + 1; c < jb; ++c) {
      if (p.top[j0 + c] <= i) {
        p.at(i, j0 + c) = x[c];
        wi[c] = x[c] * d;
      }
    }
    w[i - t0] = wi;
    finite = finite + (x - x);
  }
  sh.done.store(j0 + jb - 1, std::memory_order_release);
  return true;
}

void run_blocks(Shared& sh) {
  Buffers buf;
  std::int64_t seen = sh.done.load(std::memory_order_acquire);
  for (;;) {
    const std::int64_t b = sh.next_block.fetch_add(1, std::memory_order_relaxed);
    if (b >= sh.blocks) return;
    if (!block(sh, buf, b, seen)) return;
  }
}

#if defined(__x86_64__)
// The same code for processors with 256-bit vectors, chosen when the processor has them.
__attribute__((target("avx2"), flatten)) void run_blocks_avx2(Shared& sh) { run_blocks(sh); }
bool has_avx2() { return __builtin_cpu_supports("avx2"); }
#else
void run_blocks_avx2(Shared& sh) { run_blocks(sh); }
bool has_avx2() { return false; }
#endif

int processors() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

int threads_for(const Profile& p) {
  double terms = 0.0;
  for (std::int64_t j = 1; j <= p.n; ++j) {
    const double h = static_cast<double>(j - p.top[j]);
    terms += h * h / 2.0;
  }
  if (thread_setting > 0) return thread_setting;
  const double fit = terms / kTermsPerThread;
  return static_cast<int>(std::max(1.0, std::min<double>(processors(), fit)));
}

}  // namespace

void set_decomposition_threads(int threads) { thread_setting = threads; }

Pivots decompose_profile(Model& m) {
  const Profile p(m);
  Shared sh(p, (p.n + kLanes - 1) / kLanes);
  void (*work)(Shared&) = has_avx2() ? run_blocks_avx2 : run_blocks;
  const int threads = threads_for(p);
  if (threads <= 1) {
    work(sh);
  } else {
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work, std::ref(sh));
    work(sh);
    for (std::thread& t : pool) t.join();
  }
  Pivots out = sh.out;
  if (out.zero_row == 0) {
    for (std::int64_t i = 1; i <= p.n; ++i) {
      if (p.at(i, i) < 0.0) ++out.nneg;
    }
  }
  return out;
}

void solve_profile(Model& m) {
  const Profile p(m);
  const std::int64_t n = p.n;
  if (n == 0) return;
  double* r = m.RHS.data();  // r[i - 1] is RHS(i)
  auto rhs = [r](std::int64_t i) -> double& { return r[i - 1]; };

  // Forward substitution. The terms of the rows above the top of column i are zeros times
  // RHS(k): they matter only when RHS(k) is not finite (the first such k makes a NaN) or when
  // s is -0 and RHS(k) has its sign bit set (the first such k makes +0).
  std::int64_t first_nonfinite = n + 1;
  std::int64_t first_signed = n + 1;
  auto note = [&](std::int64_t k) {
    if (first_nonfinite > n && !std::isfinite(rhs(k))) first_nonfinite = k;
    if (first_signed > n && std::signbit(rhs(k))) first_signed = k;
  };
  note(1);
  for (std::int64_t i = 2; i <= n; ++i) {
    double s = rhs(i);
    const std::int64_t ti = p.top[i];
    if (first_nonfinite < ti) {
      s = s - 0.0 * rhs(first_nonfinite);
    } else if (first_signed < ti && is_negative_zero(s)) {
      s = s - 0.0 * rhs(first_signed);
    }
    const double* u = p.a + (p.off[i] - ti);
    for (std::int64_t k = ti; k < i; ++k) s = s - u[ti - k] * rhs(k);
    rhs(i) = s;
    note(i);
  }

  // Diagonal scaling.
  for (std::int64_t i = 1; i <= n; ++i) rhs(i) = rhs(i) / p.at(i, i);

  // Back substitution, row by row: the sum of row i runs over the columns k > i whose top is
  // at or above i, in increasing k. They are kept in a list in that order: column i + 1 joins
  // at the front when row i starts, a column leaves once the rows pass its top.
  std::vector<std::int64_t> next(n + 2);
  std::vector<std::int64_t> prev(n + 2);
  const std::int64_t head = 0;
  const std::int64_t tail = n + 1;
  next[head] = tail;
  prev[tail] = head;
  // The columns by their top: those of top t are by_top[start[t]] … by_top[start[t + 1] - 1].
  std::vector<std::int64_t> start(n + 2, 0);
  for (std::int64_t k = 1; k <= n; ++k) ++start[p.top[k] + 1];
  for (std::int64_t t = 1; t <= n + 1; ++t) start[t] += start[t - 1];
  std::vector<std::int64_t> by_top(n);
  {
    std::vector<std::int64_t> fill(start);
    for (std::int64_t k = 1; k <= n; ++k) by_top[fill[p.top[k]]++] = k;
  }
  bool nonfinite_below = !std::isfinite(rhs(n));
  for (std::int64_t i = n - 1; i >= 1; --i) {
    // Column i + 1 joins when it reaches row i; columns whose top is i + 1 leave.
    const std::int64_t k_new = i + 1;
    if (p.top[k_new] <= i) {
      next[k_new] = next[head];
      prev[next[head]] = k_new;
      next[head] = k_new;
      prev[k_new] = head;
    }
    for (std::int64_t q = start[i + 1]; q < start[i + 2]; ++q) {
      const std::int64_t k = by_top[q];
      if (k == k_new) continue;  // a column of top k is never in the list
      next[prev[k]] = next[k];
      prev[next[k]] = prev[k];
    }
    double s = rhs(i);
    if (!nonfinite_below && !is_negative_zero(s)) {
      for (std::int64_t k = next[head]; k != tail; k = next[k]) s = s - p.at(i, k) * rhs(k);
    } else {
      // The plain row: a NaN, once there, stays as it is.
      for (std::int64_t k = i + 1; k <= n && !std::isnan(s); ++k) {
        s = s - (p.top[k] <= i ? p.at(i, k) : 0.0) * rhs(k);
      }
    }
    rhs(i) = s;
    if (!std::isfinite(s)) nonfinite_below = true;
  }
}

}  // namespace corvane

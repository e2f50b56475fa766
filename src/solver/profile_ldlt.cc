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
// still in work. The pivots are met in row order whatever the threads do. Any number of
// threads gives the same bits, so the decomposition goes on with as many as the machine would
// start (at least the caller's own); a thread that fails (its buffers cannot be had) ends it
// for all, and the caller raises that failure once every thread has returned.
#include "solver/profile_ldlt.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>


#include "io/process.h"
#include "solver/ordering.h"
#include "solver/profile.h"

namespace corvane {

namespace {

// Lanes of a block: 8 for short columns, 16 for tall ones, where each entry S(k, i) loaded
// then serves more sums (below kWideFrom rows of average height a block of 16 wastes more on
// the differing tops of its columns than it saves).
constexpr std::int64_t kWideFrom = 256;

int thread_setting = 0;  // 0: as many as the processors this process may use

// Each thread should have this many product terms at least (some milliseconds of work), or
// starting and waiting would cost more than it saves.
constexpr double kTermsPerThread = 2.0e7;

// SYSK seen by rows and columns: entry (i, j), top(j) <= i <= j, is a[off[j] - i].
struct Profile {
  explicit Profile(Model& m)
      : a(m.SYSK.data()), n(m.NDOFS), first(n >= 1 ? place_of(m, 1) : 1), off(n + 2), top(n + 2) {
    for (std::int64_t j = 1; j <= n; ++j) {
      off[j] = m.LSKYCOL(j) - 1 + j;
      top[j] = column_top(m, j);
    }
  }
  double& at(std::int64_t i, std::int64_t j) const { return a[off[j] - i]; }

  double* a;
  std::int64_t n;
  std::int64_t first;  // the row of equation 1, whose pivot has a test of its own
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
  Shared(const Profile& profile, int width)
      : p(profile), lanes(width), blocks((profile.n + width - 1) / width) {}
  const Profile& p;
  int lanes;  // columns a block
  std::int64_t blocks;
  // What the threads change lies on cache lines of its own, apart from what they only read.
  alignas(64) std::atomic<std::int64_t> next_block{0};
  alignas(64) std::atomic<std::int64_t> done{0};  // every column up to this one is finished
  std::atomic<bool> ended{false};                 // a zero pivot or a failure has ended it
  alignas(64) Pivots out;                         // written by the thread of the pivot row only
  std::mutex failure_lock;
  std::exception_ptr failure;                     // the first failure of a thread
  // Threads that wait for columns sleep once a short spin has not seen them finished, each
  // on a condition of its own, listed with the column it waits for.
  struct Sleeper {
    std::int64_t col;
    std::condition_variable wake;
  };
  alignas(64) std::atomic<int> sleepers{0};
  std::mutex mutex;                 // guards `sleeping`
  std::vector<Sleeper*> sleeping;   // at most one a thread
};

// How long a waiting thread spins before it sleeps: most waits for the block before end
// sooner, and a longer one pays for the sleep and the wake-up.
constexpr std::chrono::microseconds kSpin{50};

void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Wakes the sleeping threads whose columns are finished, or all of them when the
// decomposition has ended. A waiter counts itself among the sleepers before it looks at the
// columns under the mutex, and the change is stored before the count is read (both in the
// single order of sequentially consistent operations), so either the waiter sees the change
// or this sees the waiter.
void wake_sleepers(Shared& sh) {
  if (sh.sleepers.load(std::memory_order_seq_cst) == 0) return;
  const std::int64_t done = sh.done.load(std::memory_order_seq_cst);
  const bool ended = sh.ended.load(std::memory_order_seq_cst);
  std::lock_guard<std::mutex> lock(sh.mutex);
  for (Shared::Sleeper* w : sh.sleeping) {
    if (ended || w->col <= done) w->wake.notify_one();
  }
}

void finish_columns(Shared& sh, std::int64_t col) {
  sh.done.store(col, std::memory_order_seq_cst);
  wake_sleepers(sh);
}

void end_decomposition(Shared& sh) {
  sh.ended.store(true, std::memory_order_seq_cst);
  wake_sleepers(sh);
}

// Doubles on a 64-byte boundary. The rows of a block's buffers are loaded and stored as whole
// vectors, and a 512-bit vector that straddles two cache lines costs two accesses: on buffers
// from the heap (16-byte boundaries) the 223 x 223 truss's decomposition took 0.52 s on one
// core against 0.38 s. Every entry is written before it is read, so none is set at creation.
class LaneBuffer {
 public:
  double* data() const { return p_.get(); }
  // Room for n doubles at least; what was held is not kept.
  void reserve(std::int64_t n) {
    if (n <= n_) return;
    p_.reset(static_cast<double*>(
        ::operator new(static_cast<std::size_t>(n) * sizeof(double), std::align_val_t{64})));
    n_ = n;
  }

 private:
  struct Free {
    void operator()(double* p) const { ::operator delete(p, std::align_val_t{64}); }
  };
  std::unique_ptr<double, Free> p_;
  std::int64_t n_ = 0;
};

// One thread's buffers: the assembled entries of the block and the first products W, kLanes
// doubles a row (lane c in element c) from the block's highest top.
struct Buffers {
  LaneBuffer kb;
  LaneBuffer w;
};

// Terms k = from … to - 1 of the lanes' sums `s` of row i: s = s - W(k)·S(k, i).
template <class V, int kLanes>
__attribute__((always_inline)) inline void add_terms(V* s, const double* w, const double* u,
                                                     std::int64_t len) {
  constexpr int kWidth = sizeof(V) / sizeof(double);
  constexpr int kParts = kLanes / kWidth;
  for (std::int64_t q = 0; q < len; ++q) {
    const double uq = u[-q];
    for (int c = 0; c < kParts; ++c) {
      V wc;
      std::memcpy(&wc, w + kLanes * q + kWidth * c, sizeof(V));
      s[c] = s[c] - wc * uq;
    }
  }
}

// Terms k = from … to - 1 of two rows at once, i and i2, sharing the loads of W(k): two sets
// of independent chains, each in increasing k.
template <class V, int kLanes>
__attribute__((always_inline)) inline void add_terms2(V* s, V* s2, const double* w,
                                                      const double* u, const double* u2,
                                                      std::int64_t len) {
  constexpr int kWidth = sizeof(V) / sizeof(double);
  constexpr int kParts = kLanes / kWidth;
  for (std::int64_t q = 0; q < len; ++q) {
    const double uq = u[-q];
    const double uq2 = u2[-q];
    for (int c = 0; c < kParts; ++c) {
      V wc;
      std::memcpy(&wc, w + kLanes * q + kWidth * c, sizeof(V));
      s[c] = s[c] - wc * uq;
      s2[c] = s2[c] - wc * uq2;
    }
  }
}

// The view of the block in work: columns j0 … j0 + jb - 1, rows from t0.
template <int kLanes>
struct Block {
  const Profile& p;
  std::int64_t j0;
  int jb;
  std::int64_t t0;
  double* kb;
  double* w;

  // The entry of S(k, i) for k = from, going down the column (u[-1] is k = from + 1).
  const double* column(std::int64_t i, std::int64_t from) const { return p.a + (p.off[i] - from); }
  const double* w_row(std::int64_t k) const { return w + kLanes * (k - t0); }
  double* kb_row(std::int64_t i) const { return kb + kLanes * (i - t0); }
  std::int64_t from(std::int64_t i) const { return std::max(p.top[i], t0); }

  // Stores row i of the lanes c0 … jb - 1 whose column reaches it, x = s / d, and their W.
  void finish_row(std::int64_t i, const double* s, double d, int c0, double* finite) const {
    double* wi = w + kLanes * (i - t0);
    for (int c = 0; c < kLanes; ++c) wi[c] = 0.0;
    for (int c = c0; c < jb; ++c) {
      if (p.top[j0 + c] <= i) {
        const double x = s[c] / d;
        p.at(i, j0 + c) = x;
        wi[c] = x * d;
        finite[c] = finite[c] + (x - x);
      }
    }
  }
};

template <int kLanes, class V>
__attribute__((always_inline)) inline void load(V* s, const double* from) {
  std::memcpy(s, from, kLanes * sizeof(double));
}
template <int kLanes, class V>
__attribute__((always_inline)) inline void store(double* to, const V* s) {
  std::memcpy(to, s, kLanes * sizeof(double));
}

// Waits until every column up to `col` is finished; false when the decomposition has ended.
bool wait_for(Shared& sh, std::int64_t col, std::int64_t& seen) {
  if (seen >= col) return true;
  const auto spin_until = std::chrono::steady_clock::now() + kSpin;
  for (int spin = 0; seen < col; ++spin) {
    if (sh.ended.load(std::memory_order_acquire)) return false;
    seen = sh.done.load(std::memory_order_acquire);
    if (seen >= col) break;
    if (spin % 64 != 63 || std::chrono::steady_clock::now() < spin_until) {
      cpu_relax();
      continue;
    }
    Shared::Sleeper me{col, {}};
    sh.sleepers.fetch_add(1, std::memory_order_seq_cst);
    {
      std::unique_lock<std::mutex> lock(sh.mutex);
      sh.sleeping.push_back(&me);
      me.wake.wait(lock, [&] {
        return sh.ended.load(std::memory_order_seq_cst) ||
               sh.done.load(std::memory_order_seq_cst) >= col;
      });
      sh.sleeping.erase(std::find(sh.sleeping.begin(), sh.sleeping.end(), &me));
    }
    sh.sleepers.fetch_sub(1, std::memory_order_relaxed);
  }
  return true;
}

// Decomposes block b (columns j0 … j0 + jb - 1). False when the decomposition ends here or
// has ended elsewhere.
template <class V, int kLanes>
__attribute__((always_inline)) inline bool block(Shared& sh, Buffers& buf, std::int64_t b,
                                                 std::int64_t& seen) {
  constexpr int kParts = kLanes / (sizeof(V) / sizeof(double));
  const Profile& p = sh.p;
  const std::int64_t j0 = 1 + b * kLanes;
  const int jb = static_cast<int>(std::min<std::int64_t>(kLanes, p.n - j0 + 1));
  std::int64_t t0 = j0;
  for (int c = 0; c < jb; ++c) t0 = std::min(t0, p.top[j0 + c]);
  const std::int64_t rows = j0 + jb - t0;
  buf.kb.reserve(rows * kLanes);
  buf.w.reserve(rows * kLanes);
  const Block<kLanes> bl{p, j0, jb, t0, buf.kb.data(), buf.w.data()};
  std::fill(bl.kb, bl.kb + rows * kLanes, 0.0);
  for (int c = 0; c < jb; ++c) {
    const std::int64_t j = j0 + c;
    for (std::int64_t r = p.top[j]; r <= j; ++r) bl.kb_row(r)[c] = p.at(r, j);
  }

  double finite[kLanes] = {};  // lane c turns NaN once an entry of its column is not finite
  V s[kParts];
  V s2[kParts];
  double x[kLanes];
  // The rows above the block, two at a time: every lane whose column reaches the row.
  std::int64_t i = t0;
  for (; i + 1 < j0; i += 2) {
    if (!wait_for(sh, i + 1, seen)) return false;
    const std::int64_t f = bl.from(i);
    const std::int64_t f2 = bl.from(i + 1);
    // Each row alone down to where both have terms, both together up to row i - 1, then the
    // term of row i in row i + 1 once row i is done.
    const std::int64_t both = std::max(f, f2);
    const std::int64_t alone = std::min(both, i);
    load<kLanes>(s, bl.kb_row(i));
    load<kLanes>(s2, bl.kb_row(i + 1));
    if (f < alone) add_terms<V, kLanes>(s, bl.w_row(f), bl.column(i, f), alone - f);
    if (f2 < alone) add_terms<V, kLanes>(s2, bl.w_row(f2), bl.column(i + 1, f2), alone - f2);
    if (both < i) {
      add_terms2<V, kLanes>(s, s2, bl.w_row(both), bl.column(i, both), bl.column(i + 1, both), i - both);
    }
    store<kLanes>(x, s);
    bl.finish_row(i, x, p.at(i, i), 0, finite);
    if (f2 <= i) add_terms<V, kLanes>(s2, bl.w_row(i), bl.column(i + 1, i), 1);
    store<kLanes>(x, s2);
    bl.finish_row(i + 1, x, p.at(i + 1, i + 1), 0, finite);
  }
  for (; i < j0; ++i) {
    if (!wait_for(sh, i, seen)) return false;
    const std::int64_t f = bl.from(i);
    load<kLanes>(s, bl.kb_row(i));
    add_terms<V, kLanes>(s, bl.w_row(f), bl.column(i, f), i - f);
    store<kLanes>(x, s);
    bl.finish_row(i, x, p.at(i, i), 0, finite);
  }
  // The diagonal rows of the block, each the pivot of one lane and a row of those after it.
  if (!wait_for(sh, j0 - 1, seen)) return false;
  for (int c0 = 0; c0 < jb; ++c0) {
    i = j0 + c0;
    const std::int64_t f = bl.from(i);
    load<kLanes>(s, bl.kb_row(i));
    add_terms<V, kLanes>(s, bl.w_row(f), bl.column(i, f), i - f);
    store<kLanes>(x, s);
    double d = x[c0];
    if (!(finite[c0] == 0.0)) {
      std::vector<double> k(static_cast<std::size_t>(i - p.top[i] + 1));
      for (std::int64_t r = p.top[i]; r <= i; ++r) k[r - p.top[i]] = bl.kb_row(r)[c0];
      d = plain_column(p, i, k);
    }
    Pivots& out = sh.out;
    if (i == p.first) {
      // Written so that a pivot that is not a number is a zero pivot too.
      if (!(std::fabs(d) > kFirstPivotMin)) out.zero_row = i;
    } else if (d == 0.0 || std::isnan(d)) {
      out.zero_row = i;
    }
    // The first row's pivot is its diagonal entry and has lost nothing; equation 1 eliminated
    // later (--reorder) may have, and is tested as every other row.
    if (out.zero_row == 0 && i != 1 && out.lost_row == 0 &&
        std::fabs(d) <= kLostDigits * std::fabs(bl.kb_row(i)[c0])) {
      out.lost_row = i;
    }
    if (out.zero_row == 0 && std::isinf(d) && i < p.n) {
      // Every later entry of row i is a zero or a NaN, and times the infinite pivot it makes
      // the next pivot a NaN.
      out.zero_row = i + 1;
    }
    if (out.zero_row != 0) {
      end_decomposition(sh);
      return false;
    }
    p.at(i, i) = d;
    bl.finish_row(i, x, d, c0 + 1, finite);
  }
  finish_columns(sh, j0 + jb - 1);
  return true;
}

template <class V>
__attribute__((always_inline)) inline void run_blocks(Shared& sh) {
  Buffers buf;
  std::int64_t seen = sh.done.load(std::memory_order_acquire);
  for (;;) {
    const std::int64_t b = sh.next_block.fetch_add(1, std::memory_order_relaxed);
    if (b >= sh.blocks) return;
    const bool more = sh.lanes == 16 ? block<V, 16>(sh, buf, b, seen) : block<V, 8>(sh, buf, b, seen);
    if (!more) return;
  }
}

typedef double V2 __attribute__((vector_size(16)));
void run_blocks_base(Shared& sh) { run_blocks<V2>(sh); }
#if defined(__x86_64__)
// The same code on 256-bit and on 512-bit vectors, for the processors that have them: the
// lanes are the same independent sums, each formed by the same operations in the same order.
typedef double V4 __attribute__((vector_size(32)));
typedef double V8 __attribute__((vector_size(64)));
__attribute__((target("avx2"))) void run_blocks_avx2(Shared& sh) { run_blocks<V4>(sh); }
__attribute__((target("avx512f"))) void run_blocks_avx512(Shared& sh) { run_blocks<V8>(sh); }
bool has_width(int doubles) {
  if (doubles == 8) return __builtin_cpu_supports("avx512f");
  if (doubles == 4) return __builtin_cpu_supports("avx2");
  return doubles == 2;
}
void (*blocks_of_width(int doubles))(Shared&) {
  if (doubles == 8) return run_blocks_avx512;
  if (doubles == 4) return run_blocks_avx2;
  return run_blocks_base;
}
#else
bool has_width(int doubles) { return doubles == 2; }
void (*blocks_of_width(int))(Shared&) { return run_blocks_base; }
#endif

int width_setting = 0;  // 0: the widest vectors the processor has

// One thread's share of the blocks. A failure ends the decomposition for every thread: the
// others return at their next wait instead of waiting for columns that never come.
void run_share(Shared& sh, void (*work)(Shared&)) {
  try {
    work(sh);
  } catch (...) {
    const std::lock_guard<std::mutex> hold(sh.failure_lock);
    if (!sh.failure) sh.failure = std::current_exception();
    end_decomposition(sh);
  }
}

// Threads pay when there is work enough for each, and when the blocks in work at once, one a
// thread, span a small part of a column's height: a block waits for the columns of the blocks
// before it only where its rows reach them.
int threads_for(const Profile& p, std::int64_t mean_height, int lanes) {
  if (thread_setting > 0) return thread_setting;
  double terms = 0.0;
  for (std::int64_t j = 1; j <= p.n; ++j) {
    const double h = static_cast<double>(j - p.top[j]);
    terms += h * h / 2.0;
  }
  const double by_work = terms / kTermsPerThread;
  const double by_height = static_cast<double>(mean_height) / (2.0 * lanes);
  return static_cast<int>(std::max(1.0, std::min({double(usable_processors()), by_work, by_height})));
}

}  // namespace

void set_decomposition_threads(int threads) { thread_setting = threads; }

std::vector<int> decomposition_widths() {
  std::vector<int> widths;
  for (int doubles : {2, 4, 8}) {
    if (has_width(doubles)) widths.push_back(doubles);
  }
  return widths;
}

void set_decomposition_width(int doubles) { width_setting = has_width(doubles) ? doubles : 0; }

double null_vector_residual(Model& m, const std::vector<double>& assembled, std::int64_t row) {
  const Profile p(m);
  std::vector<double> v(static_cast<std::size_t>(p.n) + 1, 0.0);
  v[row] = 1.0;
  // U·v = e_row by columns from the last: v(l) is complete when column l is reached.
  for (std::int64_t l = row; l >= 2; --l) {
    for (std::int64_t q = p.top[l]; q < l; ++q) v[q] -= p.at(q, l) * v[l];
  }
  // One step of inverse iteration: the free motion grows by the inverse of its stiffness,
  // so that what is left of the others is rounding; its scale at a translation and at a
  // rotation is then K's own.
  solve_profile(m, v.data() + 1);
  std::vector<double> kv(v.size(), 0.0), size(v.size(), 0.0);
  for (std::int64_t j = 1; j <= p.n; ++j) {
    const double* k = assembled.data() + p.off[j];  // k[-q] is the entry of row q
    for (std::int64_t q = p.top[j]; q <= j; ++q) {
      const double a = k[-q];
      kv[q] += a * v[j];
      size[q] += std::fabs(a * v[j]);
      if (q != j) {
        kv[j] += a * v[q];
        size[j] += std::fabs(a * v[q]);
      }
    }
  }
  double worst = 0.0, scale = 0.0;
  for (std::int64_t q = 1; q <= p.n; ++q) {
    worst = std::fmax(worst, std::fabs(kv[q]));
    scale = std::fmax(scale, size[q]);
  }
  return scale > 0.0 ? worst / scale : 0.0;
}

Pivots decompose_profile(Model& m) {
  const Profile p(m);
  const std::int64_t mean_height = p.n == 0 ? 0 : m.LSKYMAX / p.n;
  Shared sh(p, mean_height >= kWideFrom ? 16 : 8);
  void (*work)(Shared&) =
      blocks_of_width(width_setting != 0 ? width_setting : decomposition_widths().back());
  const int threads = threads_for(p, mean_height, sh.lanes);
  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(threads - 1));
  for (int t = 1; t < threads; ++t) {
    try {
      pool.emplace_back(run_share, std::ref(sh), work);
    } catch (const std::system_error&) {
      break;  // no more threads (a limit of processes or of memory): those started share it
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  run_share(sh, work);
  for (std::thread& t : pool) t.join();
  if (sh.failure) std::rethrow_exception(sh.failure);
  Pivots out = sh.out;
  if (out.zero_row == 0) {
    for (std::int64_t i = 1; i <= p.n; ++i) {
      if (p.at(i, i) < 0.0) ++out.nneg;
    }
  }
  return out;
}

// The columns of the back substitution's row i: the columns k > i whose top is at or above i,
// in increasing k. They are kept in that order in `act`, from `head` to `end`: column i + 1
// joins at the front when row i starts, and a column leaves once the rows pass its top. One
// that leaves from the end (as in a profile whose tops rise with the columns) is dropped; one
// that leaves from inside is marked 0 and skipped until the marks are as many as the columns
// still in, when they are squeezed out.
struct BackColumns {
  explicit BackColumns(const Profile& p)
      : p(p), act(p.n + 1, 0), where(p.n + 2, 0), start(p.n + 2, 0), by_top(p.n), head(p.n + 1),
        end(p.n + 1) {
    // The columns by their top: those of top t are by_top[start[t]] … by_top[start[t + 1] - 1].
    for (std::int64_t k = 1; k <= p.n; ++k) ++start[p.top[k] + 1];
    for (std::int64_t t = 1; t <= p.n + 1; ++t) start[t] += start[t - 1];
    std::vector<std::int64_t> fill(start);
    for (std::int64_t k = 1; k <= p.n; ++k) by_top[fill[p.top[k]]++] = k;
  }

  // Moves the list to row i (rows go from n - 1 down to 1).
  void row(std::int64_t i) {
    const std::int64_t k_new = i + 1;
    if (p.top[k_new] <= i) {
      act[--head] = k_new;
      where[k_new] = head;
    }
    for (std::int64_t q = start[i + 1]; q < start[i + 2]; ++q) {
      const std::int64_t k = by_top[q];
      if (k == k_new) continue;  // a column of top k is never in the list
      act[where[k]] = 0;
      ++marks;
    }
    while (end > head && act[end - 1] == 0) {
      --end;
      --marks;
    }
    if (2 * marks > end - head) {
      std::int64_t to = end;
      for (std::int64_t q = end - 1; q >= head; --q) {
        if (act[q] != 0) {
          act[--to] = act[q];
          where[act[to]] = to;
        }
      }
      head = to;
      marks = 0;
    }
  }

  const Profile& p;
  std::vector<std::int64_t> act, where, start, by_top;
  std::int64_t head, end, marks = 0;
};

void solve_profile(Model& m, double* r) {
  const Profile p(m);
  const std::int64_t n = p.n;
  if (n == 0) return;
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
  // The sum of row i starts from RHS(i) and what the terms above the top make of it.
  auto start_row = [&](std::int64_t i) {
    double s = rhs(i);
    const std::int64_t ti = p.top[i];
    if (first_nonfinite < ti) {
      s = s - 0.0 * rhs(first_nonfinite);
    } else if (first_signed < ti && is_negative_zero(s)) {
      s = s - 0.0 * rhs(first_signed);
    }
    return s;
  };
  // Terms k = from … to - 1 of row i.
  auto terms = [&](double& s, std::int64_t i, std::int64_t from, std::int64_t to) {
    const double* u = p.a + (p.off[i] - from);
    for (std::int64_t k = from; k < to; ++k) s = s - u[from - k] * rhs(k);
  };
  note(1);
  std::int64_t i = 2;
  while (i <= n) {
    const std::int64_t ti = p.top[i];
    if (i < n && p.top[i + 1] <= i) {
      // Rows i and i + 1 side by side: two chains of subtractions, each in increasing k, up
      // to row i - 1; then the term of row i in row i + 1.
      const std::int64_t ti2 = p.top[i + 1];
      double s = start_row(i);
      double s2 = start_row(i + 1);
      const std::int64_t both = std::max(ti, ti2);
      terms(s, i, ti, both);
      terms(s2, i + 1, ti2, std::min(both, i));
      const double* u = p.a + (p.off[i] - both);
      const double* u2 = p.a + (p.off[i + 1] - both);
      for (std::int64_t k = both; k < i; ++k) {
        s = s - u[both - k] * rhs(k);
        s2 = s2 - u2[both - k] * rhs(k);
      }
      rhs(i) = s;
      note(i);
      terms(s2, i + 1, std::max(i, ti2), i + 1);
      rhs(i + 1) = s2;
      note(i + 1);
      i += 2;
    } else {
      double s = start_row(i);
      terms(s, i, ti, i);
      rhs(i) = s;
      note(i);
      i += 1;
    }
  }

  // Diagonal scaling.
  for (std::int64_t i = 1; i <= n; ++i) rhs(i) = rhs(i) / p.at(i, i);

  // Back substitution, row by row, over the columns that BackColumns lists for each.
  BackColumns cols(p);
  bool nonfinite_below = !std::isfinite(rhs(n));
  for (std::int64_t i = n - 1; i >= 1; --i) {
    cols.row(i);
    const std::int64_t* act = cols.act.data();
    const std::int64_t head = cols.head, end = cols.end;
    double s = rhs(i);
    if (!nonfinite_below && !is_negative_zero(s)) {
      for (std::int64_t q = head; q < end; ++q) {
        const std::int64_t k = act[q];
        if (k != 0) s = s - p.at(i, k) * rhs(k);
      }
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

namespace corvane {

void solve_profile_many(Model& m, const std::vector<double*>& rs) {
  const std::size_t nr = rs.size();
  if (nr == 1) solve_profile(m, rs[0]);
  if (nr <= 1) return;
  const Profile p(m);
  const std::int64_t n = p.n;
  if (n == 0) return;
  // Each vector's sums are those of solve_profile, term by term in the same order; the
  // vectors only take their turns within each term, so that one entry of the factors serves
  // them all and their chains of subtractions run side by side.
  auto r = [&rs](std::size_t j, std::int64_t i) -> double& { return rs[j][i - 1]; };
  std::vector<std::int64_t> first_nonfinite(nr, n + 1), first_signed(nr, n + 1);
  auto note = [&](std::size_t j, std::int64_t k) {
    if (first_nonfinite[j] > n && !std::isfinite(r(j, k))) first_nonfinite[j] = k;
    if (first_signed[j] > n && std::signbit(r(j, k))) first_signed[j] = k;
  };
  std::vector<double> s(nr);
  for (std::size_t j = 0; j < nr; ++j) note(j, 1);
  for (std::int64_t i = 2; i <= n; ++i) {
    const std::int64_t ti = p.top[i];
    for (std::size_t j = 0; j < nr; ++j) {
      double v = r(j, i);
      if (first_nonfinite[j] < ti) {
        v = v - 0.0 * r(j, first_nonfinite[j]);
      } else if (first_signed[j] < ti && is_negative_zero(v)) {
        v = v - 0.0 * r(j, first_signed[j]);
      }
      s[j] = v;
    }
    for (std::int64_t k = ti; k < i; ++k) {
      const double a = p.a[p.off[i] - k];
      for (std::size_t j = 0; j < nr; ++j) s[j] = s[j] - a * r(j, k);
    }
    for (std::size_t j = 0; j < nr; ++j) {
      r(j, i) = s[j];
      note(j, i);
    }
  }

  for (std::size_t j = 0; j < nr; ++j) {
    for (std::int64_t i = 1; i <= n; ++i) r(j, i) = r(j, i) / p.at(i, i);
  }

  // The columns of each row as solve_profile takes them.
  BackColumns cols(p);
  std::vector<char> nonfinite_below(nr);
  for (std::size_t j = 0; j < nr; ++j) nonfinite_below[j] = !std::isfinite(r(j, n));
  std::vector<std::size_t> quick;
  for (std::int64_t i = n - 1; i >= 1; --i) {
    cols.row(i);
    const std::int64_t* act = cols.act.data();
    const std::int64_t head = cols.head, end = cols.end;
    quick.clear();
    for (std::size_t j = 0; j < nr; ++j) {
      s[j] = r(j, i);
      if (!nonfinite_below[j] && !is_negative_zero(s[j])) {
        quick.push_back(j);
        continue;
      }
      double v = s[j];
      for (std::int64_t k = i + 1; k <= n && !std::isnan(v); ++k) {
        v = v - (p.top[k] <= i ? p.at(i, k) : 0.0) * r(j, k);
      }
      s[j] = v;
    }
    for (std::int64_t q = head; q < end; ++q) {
      const std::int64_t k = act[q];
      if (k == 0) continue;
      const double a = p.at(i, k);
      for (std::size_t j : quick) s[j] = s[j] - a * r(j, k);
    }
    for (std::size_t j = 0; j < nr; ++j) {
      r(j, i) = s[j];
      if (!std::isfinite(s[j])) nonfinite_below[j] = 1;
    }
  }
}

}  // namespace corvane

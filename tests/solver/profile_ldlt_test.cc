// The decomposition and solution on the profile store against the plain loops of the reference
// solver on the same matrix at full height, on random profile matrices: every factor, every
// solution and every stop must agree bit for bit, with one thread and with several.
#include "solver/profile_ldlt.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "solver/profile.h"
#include "solver/reference_ldlt.h"

namespace corvane::testing {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The same matrix at full height, decomposed and solved by the reference loops of
// reference_ldlt.h.
struct Dense {
  explicit Dense(std::int64_t size) : m(std::make_unique<Model>()) {
    m->NDOFS = static_cast<int>(size);
    m->size_in_dof();
    size_full_height(*m);
  }
  double& at(std::int64_t i, std::int64_t j) { return m->SYSK(m->LSKYCOL(j) + j - i); }
  std::unique_ptr<Model> m;
};

Pivots plain_decompose(Dense& S) { return decompose_reference(*S.m); }

void plain_solve(Dense& S, std::vector<double>& r) {  // r[i - 1] is RHS(i)
  Model& m = *S.m;
  for (std::int64_t i = 1; i <= m.NDOFS; ++i) m.RHS(i) = r[i - 1];
  solve_reference(m);
  for (std::int64_t i = 1; i <= m.NDOFS; ++i) r[i - 1] = m.RHS(i);
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Gives the model the profile of `tops` (tops[j - 1] is the top of column j).
void set_profile(Model& m, const std::vector<std::int64_t>& tops) {
  m.NDOFS = static_cast<int>(tops.size());
  m.LSKYCOL.create(m.NDOFS);
  m.RHS.create(m.NDOFS);
  std::int64_t next = 1;
  for (std::int64_t j = 1; j <= m.NDOFS; ++j) {
    m.LSKYCOL(j) = next;
    next += j - tops[j - 1] + 1;
  }
  m.LSKYMAX = next - 1;
  m.SYSK.create(m.LSKYMAX);
}

enum class Kind { definite, indefinite, singular, nonfinite };

// A random symmetric matrix on a random profile, in the model and at full height.
struct Case {
  Case(std::uint64_t seed, Kind kind, bool tall = false) : rng(seed), dense(1) {
    // Tall profiles (columns of 300 rows and more on average) go by blocks of 16 columns.
    const int n = tall ? std::uniform_int_distribution<int>(620, 700)(rng)
                       : std::uniform_int_distribution<int>(1, 260)(rng);
    const int band = tall ? 560 : std::uniform_int_distribution<int>(0, 40)(rng);
    std::vector<std::int64_t> tops(n);
    for (int j = 1; j <= n; ++j) {
      if (tall) {
        tops[j - 1] = std::max(1, j - band + std::uniform_int_distribution<int>(0, 40)(rng));
      } else if (uniform() < 0.04) {
        tops[j - 1] = std::uniform_int_distribution<int>(1, j)(rng);  // a column reaching far up
      } else {
        tops[j - 1] = std::max(1, j - std::uniform_int_distribution<int>(0, band)(rng));
      }
    }
    const int twin = kind == Kind::singular && n >= 2
                         ? std::uniform_int_distribution<int>(2, n)(rng) : 0;
    if (twin != 0) tops[twin - 1] = std::min(tops[twin - 1], tops[twin - 2]);
    set_profile(m, tops);
    if (tall) {
      EXPECT_GE(m.LSKYMAX / n, 256) << "a tall profile";
    }
    dense = Dense(n);
    std::vector<double> diag(n, 1.0);
    for (int j = 1; j <= n; ++j) {
      for (std::int64_t i = tops[j - 1]; i < j; ++i) {
        const double v = uniform() < 0.2 ? 0.0 : 2.0 * uniform() - 1.0;
        put(i, j, v);
        diag[i - 1] += std::fabs(v);
        diag[j - 1] += std::fabs(v);
      }
    }
    for (int j = 1; j <= n; ++j) {
      double d = diag[j - 1];
      if (kind == Kind::indefinite) d = (uniform() < 0.1 ? -1.0 : 1.0) * d * uniform();
      put(j, j, d);
    }
    if (twin != 0) {
      // Rows twin - 1 and twin of the leading block made equal, or all but equal: the pivot of
      // row twin is an exact zero, a rounding residue, or a few digits of what it was.
      const int j = twin;
      const std::int64_t top = tops[j - 2];
      for (std::int64_t i = tops[j - 1]; i < top; ++i) put(i, j, 0.0);
      for (std::int64_t i = top; i < j - 1; ++i) put(i, j, dense.at(i, j - 1));
      const double djj = dense.at(j - 1, j - 1);
      put(j - 1, j, djj);
      const double nudge[] = {0.0, 0.0, 1.0E-15, 1.0E-13, 1.0E-11};
      put(j, j, djj * (1.0 + nudge[std::uniform_int_distribution<int>(0, 4)(rng)]));
    }
    if (kind == Kind::nonfinite) {
      const double odd[] = {kInf, -kInf, kNaN, 1.0E300, -1.0E300, 1.0E-300};
      const int count = std::uniform_int_distribution<int>(1, 3)(rng);
      for (int c = 0; c < count; ++c) {
        // Often in the last column, where the decomposition gets through and the solution
        // meets what it left.
        const int j = uniform() < 0.4 ? n : std::uniform_int_distribution<int>(1, n)(rng);
        const std::int64_t i = std::uniform_int_distribution<std::int64_t>(tops[j - 1], j)(rng);
        put(i, j, odd[std::uniform_int_distribution<int>(0, 5)(rng)]);
      }
    }
  }
  double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); }
  void put(std::int64_t i, std::int64_t j, double v) {
    m.SYSK(m.LSKYCOL(j) + j - i) = v;
    dense.at(i, j) = v;
  }

  std::mt19937_64 rng;
  Model m;
  Dense dense;
};

// Compares what both decompositions met and, when they got through, every bit of the factors.
void expect_same_factors(Case& c, const Pivots& got, const Pivots& want, const char* what) {
  Model& m = c.m;
  const std::int64_t n = m.NDOFS;
  ASSERT_EQ(got.zero_row, want.zero_row) << what;
  ASSERT_EQ(got.lost_row, want.lost_row) << what;
  if (want.zero_row != 0) return;  // the factors of a stopped decomposition are never read
  ASSERT_EQ(got.nneg, want.nneg) << what;
  for (std::int64_t j = 1; j <= n; ++j) {
    const std::int64_t top = column_top(m, j);
    for (std::int64_t i = 1; i <= j; ++i) {
      if (i < top) {
        ASSERT_EQ(c.dense.at(i, j), 0.0) << what << " (" << i << "," << j << ") above the top";
      } else {
        ASSERT_TRUE(same_bits(m.SYSK(m.LSKYCOL(j) + j - i), c.dense.at(i, j)))
            << what << " (" << i << "," << j << "): " << m.SYSK(m.LSKYCOL(j) + j - i)
            << " != " << c.dense.at(i, j);
      }
    }
  }
}

// Decomposes (and, when it gets through without negative pivots, solves) both ways and
// compares every bit. The vector width goes round the widths this processor has, case by case.
void check(Case& c, int threads, const char* what) {
  Model& m = c.m;
  const std::int64_t n = m.NDOFS;
  static const std::vector<int> widths = decomposition_widths();
  static std::size_t turn = 0;
  const int width = widths[turn++ % widths.size()];
  SCOPED_TRACE("vectors of " + std::to_string(width) + " doubles");
  set_decomposition_threads(threads);
  set_decomposition_width(width);
  const Pivots got = decompose_profile(m);
  set_decomposition_threads(0);
  set_decomposition_width(0);
  const Pivots want = plain_decompose(c.dense);
  expect_same_factors(c, got, want, what);
  if (::testing::Test::HasFatalFailure() || want.zero_row != 0 || want.nneg != 0) return;
  // Now and then a load that is -0, infinite, NaN or huge: the terms the profile leaves out
  // must still leave what the plain loops leave.
  const double odd[] = {-0.0, kInf, -kInf, kNaN, 1.0E300, -1.0E-300};
  const auto loads = [&] {
    std::vector<double> r(static_cast<std::size_t>(n));
    const bool odd_loads = c.uniform() < 0.5;
    for (auto& v : r) {
      const double u = c.uniform();
      if (odd_loads && u < 0.03) {
        v = odd[std::uniform_int_distribution<int>(0, 5)(c.rng)];
      } else {
        v = u < 0.3 ? 0.0 : 2.0 * c.uniform() - 1.0;
      }
    }
    return r;
  };
  std::vector<double> r = loads();
  for (std::int64_t i = 1; i <= n; ++i) m.RHS(i) = r[i - 1];
  solve_profile(m);
  plain_solve(c.dense, r);
  for (std::int64_t i = 1; i <= n; ++i) {
    ASSERT_TRUE(same_bits(m.RHS(i), r[i - 1]))
        << what << " RHS(" << i << "): " << m.RHS(i) << " != " << r[i - 1];
  }
  // Several load vectors solved side by side, as the further load cases are: each one what
  // the plain loops make of it alone.
  std::vector<std::vector<double>> many, plain;
  std::vector<double*> side_by_side;
  for (int j = 0; j < 3; ++j) many.push_back(loads());
  plain = many;
  for (auto& v : many) side_by_side.push_back(v.data());
  solve_profile_many(m, side_by_side);
  for (std::size_t j = 0; j < many.size(); ++j) {
    plain_solve(c.dense, plain[j]);
    for (std::int64_t i = 1; i <= n; ++i) {
      ASSERT_TRUE(same_bits(many[j][static_cast<std::size_t>(i - 1)], plain[j][static_cast<std::size_t>(i - 1)]))
          << what << " vector " << j << " row " << i;
    }
  }
}

TEST(ProfileLdlt, MatchesThePlainLoopsOnDefiniteMatrices) {
  for (std::uint64_t seed = 1; seed <= 120; ++seed) {
    Case c(seed, Kind::definite, seed % 30 == 0);
    check(c, 1 + static_cast<int>(seed % 4), "definite");
  }
}

TEST(ProfileLdlt, MatchesThePlainLoopsOnIndefiniteMatrices) {
  // Negative pivots, tiny ones that lose their digits, and zero pivots where a lane of random
  // signs cancels.
  for (std::uint64_t seed = 1001; seed <= 1120; ++seed) {
    Case c(seed, Kind::indefinite);
    check(c, 1 + static_cast<int>(seed % 3), "indefinite");
  }
}

TEST(ProfileLdlt, LeftOutTermsStillMeetMinusZerosAndInfiniteLoads) {
  // A diagonal matrix: every term of every sum lies above a top and is left out. In the plain
  // loops a -0 that meets a term 0.0·RHS(k) with RHS(k) negative becomes +0, in the forward
  // substitution (RHS(3) of the first load) as in the back substitution (RHS(1) of the
  // second); an infinite RHS(3) makes every row above it a NaN (the third).
  struct Load { std::vector<double> p; int row; bool nan; };
  const Load loads[] = {{{-1.0, 2.0, -0.0}, 3, false},
                        {{-0.0, -1.0, 5.0}, 1, false},
                        {{1.0, 2.0, kInf}, 2, true}};
  for (const Load& load : loads) {
    Model m;
    set_profile(m, {1, 2, 3});
    Dense dense(3);
    for (int j = 1; j <= 3; ++j) {
      m.SYSK(m.LSKYCOL(j)) = 2.0 * j;
      dense.at(j, j) = 2.0 * j;
    }
    std::vector<double> r = load.p;
    for (int i = 1; i <= 3; ++i) m.RHS(i) = r[i - 1];
    ASSERT_EQ(decompose_profile(m).nneg, 0);
    ASSERT_EQ(plain_decompose(dense).nneg, 0);
    solve_profile(m);
    plain_solve(dense, r);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_TRUE(same_bits(m.RHS(i), r[i - 1])) << i << ": " << m.RHS(i) << " " << r[i - 1];
    }
    const double v = r[load.row - 1];
    if (load.nan) {
      EXPECT_TRUE(std::isnan(v) && std::isnan(r[0])) << load.row;
    } else {
      EXPECT_TRUE(v == 0.0 && !std::signbit(v)) << load.row;
    }
  }
}

TEST(ProfileLdlt, MatchesThePlainLoopsOnSingularMatrices) {
  for (std::uint64_t seed = 3001; seed <= 3120; ++seed) {
    Case c(seed, Kind::singular);
    check(c, 1 + static_cast<int>(seed % 3), "singular");
  }
}

TEST(ProfileLdlt, FollowsInfinitiesAndNaNsLikeThePlainLoops) {
  for (std::uint64_t seed = 2001; seed <= 2200; ++seed) {
    Case c(seed, Kind::nonfinite, seed % 50 == 0);
    check(c, 1 + static_cast<int>(seed % 2), "nonfinite");
  }
}

// Runs `body` in a child process and returns its exit status, or -1 when a signal ended it.
// The child's test failures end it with status 1.
template <class Body>
int in_child(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    std::fflush(stdout);  // the child's failure messages
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProfileLdlt, GoesOnInTheCallerWhenNoThreadCanBeMade) {
  // A user that may run no more processes than it has (root is exempt: the child takes the
  // unprivileged user 65534) cannot make a thread. Asked for 8 threads, the decomposition goes
  // on in the caller alone and gives the bits of the plain loops.
  const int status = in_child([] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
    const struct rlimit one = {1, 1};
    if (setrlimit(RLIMIT_NPROC, &one) != 0) _exit(77);
    try {
      std::thread t([] {});
      t.join();
      _exit(77);  // the limit does not hold here
    } catch (const std::system_error&) {
    }
    Case c(41, Kind::definite, true);
    check(c, 8, "no thread can be made");
  });
  if (status == 77) GTEST_SKIP() << "no process limit can be set here";
  EXPECT_EQ(0, status) << "-1: ended by a signal";
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CORVANE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CORVANE_SANITIZED 1
#endif
#endif

// The address space the process holds now, in bytes.
rlim_t address_space() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  if (f != nullptr) {
    if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Runs the test `name` of this binary alone in a fresh process and returns its exit status,
// or -1 when a signal ended it.
int in_fresh_process(const char* name) {
  const std::string filter = std::string("--gtest_filter=") + name;
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("CORVANE_FRESH_PROCESS", "1", 1);
    execl("/proc/self/exe", "corvane_tests", filter.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProfileLdlt, MemoryRefusedToAThreadIsTheCallersMemoryError) {
#ifdef CORVANE_SANITIZED
  GTEST_SKIP() << "a sanitizer's shadow memory does not run under an address-space limit";
#endif
  if (std::getenv("CORVANE_FRESH_PROCESS") == nullptr) {
    // A process that has run threads keeps their stacks and heaps for the next ones and would
    // meet no limit: the sweep runs in a process of its own.
    const int status =
        in_fresh_process("ProfileLdlt.MemoryRefusedToAThreadIsTheCallersMemoryError");
    if (status == 77) GTEST_SKIP() << "no address-space limit can be set here";
    EXPECT_EQ(0, status) << "-1: ended by a signal";
    return;
  }
  // Eight threads asked for, under address-space limits from none to spare up to enough for
  // several: a thread's stack and its buffers may be refused. The decomposition then either
  // gives the bits of the plain loops (on the threads it could start) or throws bad_alloc to
  // its caller once every thread it started has returned; it never ends the process.
  int refused = 0;
  int done = 0;
  Case c(51, Kind::definite, true);
  const std::vector<double> assembled(c.m.SYSK.data(), c.m.SYSK.data() + c.m.LSKYMAX);
  const Pivots want = plain_decompose(c.dense);
  for (int mib = 0; mib <= 40; ++mib) {
    std::copy(assembled.begin(), assembled.end(), c.m.SYSK.data());
    struct rlimit old {};
    if (getrlimit(RLIMIT_AS, &old) != 0) _exit(77);
    struct rlimit cap = old;
    cap.rlim_cur = address_space() + static_cast<rlim_t>(mib) * (1 << 20);
    if (old.rlim_max != RLIM_INFINITY && cap.rlim_cur > old.rlim_max) _exit(77);
    set_decomposition_threads(8);
    if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(77);
    Pivots got;
    bool ok = true;
    try {
      got = decompose_profile(c.m);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
    setrlimit(RLIMIT_AS, &old);
    set_decomposition_threads(0);
    if (!ok) {
      ++refused;
      continue;
    }
    ++done;
    expect_same_factors(c, got, want, "under a memory limit");
  }
  EXPECT_GT(refused, 0) << "no limit refused anything: the sweep tests nothing";
  EXPECT_GT(done, 0);
}

}  // namespace
}  // namespace corvane::testing

// The profile store against the full-height store it replaces: whole analyses of generated
// models run both ways, which must give the same bytes in every file and on the console, and
// the same factors and solution bit for bit, reaching every way a decomposition ends.
#include "solver/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "main/run_analysis.h"
#include "solver/generated_models.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

// Every file of a folder, by name.
std::vector<std::pair<std::string, std::string>> files(const TempDir& dir) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& f : std::filesystem::directory_iterator(dir.path())) {
    out.emplace_back(f.path().filename().string(), read_file(f.path().string()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool same_bits(const double* a, const double* b, std::int64_t n) {
  return n == 0 || std::memcmp(a, b, sizeof(double) * static_cast<std::size_t>(n)) == 0;
}

struct Tally {
  int completed = 0, zero = 0, first_row = 0, negative = 0, warned = 0;
};

// Runs the model on the profile store and on the full-height store; everything must agree.
void compare(const std::string& text, const std::string& what, Tally& tally) {
  Sandbox profile;
  Sandbox full;
  full.s.sysk_store = SyskStore::full_height;
  profile.input(text);
  full.input(text);
  const std::string rp = profile.run(run_analysis);
  const std::string rf = full.run(run_analysis);
  ASSERT_EQ(rp, rf) << what;
  ASSERT_EQ(profile.io.console, full.io.console) << what << "\n" << text;
  ASSERT_EQ(profile.io.errors, full.io.errors) << what;
  ASSERT_EQ(files(profile.dir), files(full.dir)) << what;

  const Model& p = profile.s.m;
  const Model& f = full.s.m;
  ASSERT_EQ(p.NDOFS, f.NDOFS) << what;
  ASSERT_TRUE(same_bits(p.RHS.data(), f.RHS.data(), p.NDOFS)) << what;
  ASSERT_TRUE(same_bits(p.case1().TTLDOF.data(), f.case1().TTLDOF.data(), p.NDOFS)) << what;
  EXPECT_LT(p.LSKYMAX, f.LSKYMAX + 1) << what;
  const std::string& con = profile.io.console;
  const bool zero = con.find("error! zero pivot in LDLT") != std::string::npos;
  tally.zero += zero;
  tally.first_row += con.find("...error! zero pivot in LDLT") != std::string::npos;
  tally.negative += con.find("negative pivot(s)") != std::string::npos;
  tally.completed += rp.empty();
  tally.warned += !profile.io.errors.empty() &&
                  profile.io.errors.find("singular to working precision") != std::string::npos;
  if (zero) return;  // a stopped decomposition is never read again
  for (std::int64_t j = 1; j <= p.NDOFS; ++j) {
    const std::int64_t top = column_top(p, j);
    for (std::int64_t i = 1; i <= j; ++i) {
      const double want = f.SYSK(f.LSKYCOL(j) + j - i);
      if (i < top) {
        ASSERT_EQ(want, 0.0) << what << ": (" << i << "," << j << ") above the top";
      } else {
        ASSERT_TRUE(same_bits(&p.SYSK(p.LSKYCOL(j) + j - i), &want, 1))
            << what << ": (" << i << "," << j << ")";
      }
    }
  }
}

TEST(ProfileStore, WholeAnalysesGiveTheBytesOfTheFullHeightStore) {
  Tally tally;
  const Fault faults[] = {Fault::none, Fault::none, Fault::none, Fault::none, Fault::none,
                          Fault::none, Fault::zero_pivot, Fault::tiny_first_pivot,
                          Fault::negative_pivot, Fault::mechanism};
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    Generator g(seed);
    const bool beam = seed % 2 == 0;
    const bool element_form = seed % 3 == 0;
    const Fault fault = faults[g.pick(0, 9)];
    const std::string text = g.model(beam, element_form, fault);
    compare(text, "seed " + std::to_string(seed), tally);
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The models reach every way a decomposition ends.
  EXPECT_GT(tally.completed, 100);
  EXPECT_GT(tally.zero, 10);
  EXPECT_GT(tally.first_row, 3);
  EXPECT_GT(tally.negative, 5);
  EXPECT_GT(tally.warned, 3);
  std::printf("completed %d, zero pivots %d (first row %d), negative pivots %d, warned %d\n",
              tally.completed, tally.zero, tally.first_row, tally.negative, tally.warned);
}

}  // namespace
}  // namespace corvane::testing

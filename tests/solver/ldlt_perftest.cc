// Times the stages of an analysis in-process, the decomposition above all, for the models
// written by tools/bench/make_model.py. The console goes nowhere; the report and the other
// files go to a temporary folder that is removed afterwards.
//
//   ldlt_perftest [--threads N] [--repeat R] [--reference] [--console FILE] [--results]
//                 [--reorder] corvane_inp.txt ...
//
// For each model one line: equations, profile entries, the product terms of the
// decomposition, the time of each stage, and the rate of the decomposition counting two
// multiplications and one subtraction a term. With --repeat the assembled matrix is decomposed
// R times over and the fastest time counts. With --reference the model is analysed a
// second time on the full-height store with the plain loops, and the line gets the reference
// decomposition time, the ratio of the two, and whether factors and solution agree bit for bit.
// With --console the console records go to FILE through the program's own console (buffered
// as in a run) instead of nowhere, so that the stage times include them. With --results the
// results files are written after the member forces, as --results has the program do, and
// their time ends the line. With --reorder the equations are eliminated in the order that
// --reorder takes, and the line ends with the time of forming that order and its cost (once
// more, after the run: the read includes it too).
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "elements/bau_sysk.h"
#include "elements/post_sysk.h"
#include "input/read_input.h"
#include "io/platform.h"
#include "input/echo_input.h"
#include "io/report.h"
#include "io/session.h"
#include "main/options.h"
#include "results/results_file.h"
#include "solver/ldlt.h"
#include "solver/ordering.h"
#include "solver/profile.h"
#include "solver/profile_ldlt.h"

namespace corvane {
namespace {

// A console that takes everything and shows nothing, and a keyboard that always has a line.
class QuietPlatform : public Platform {
 public:
  explicit QuietPlatform(std::string dir) { folder = std::move(dir); }
  void console_write(std::string_view) override {}
  void console_flush() override {}
  bool keyboard_discard_line() override { return true; }
  bool keyboard_is_terminal() const override { return false; }
  void error_line(std::string_view line) override { std::fprintf(stderr, "%.*s\n", int(line.size()), line.data()); }
};

double seconds(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The product terms of the decomposition on the profile: entry (i, j) has one a row k from
// the lower of the tops of columns i and j to i - 1.
double product_terms(const Model& m) {
  double terms = 0.0;
  for (std::int64_t j = 1; j <= m.NDOFS; ++j) {
    const std::int64_t tj = column_top(m, j);
    for (std::int64_t i = tj; i <= j; ++i) {
      terms += static_cast<double>(i - std::max(column_top(m, i), tj));
    }
  }
  return terms;
}

bool results = false;  // write the results files after the member forces
bool reorder = false;  // eliminate in the order of --reorder

struct Times {
  double read = 0, echo = 0, assemble = 0, decompose = 0, solve = 0, post = 0, results = 0;
  double total() const { return read + echo + assemble + decompose + solve + post; }
};

// Runs the stages of an analysis without listings on the model in `input`; the session stays
// for the caller to compare.
int repeat = 1;  // decompositions of the assembled matrix, of which the fastest counts

Times analyse(const std::string& input, Session& s) {
  std::filesystem::copy_file(input, s.io.path("corvane_inp.txt"));
  Times t;
  Model& m = s.m;
  int nneg = 0;
  try {
    t.read = seconds([&] { read_input(s); });
    t.echo = seconds([&] { echo_input(s); });
    t.assemble = seconds([&] { bau_sysk(s); });
    const std::vector<double> assembled(m.SYSK.data(), m.SYSK.data() + m.LSKYMAX);
    for (int r = 0; r < repeat; ++r) {
      if (r > 0) std::copy(assembled.begin(), assembled.end(), m.SYSK.data());
      const double d = seconds([&] { ldlt(s, 1, 0, nneg); });
      if (r == 0 || d < t.decompose) t.decompose = d;
    }
    for (std::int64_t i = 1; i <= m.NDOFS; ++i) m.RHS(i) = m.case1().PVEC(i);
    t.solve = seconds([&] { ldlt(s, 0, 1, nneg); });
    for (std::int64_t i = 1; i <= m.NDOFS; ++i) m.case1().TTLDOF(i) = m.RHS(i);
    t.post = seconds([&] { post_sysk(s); });
    s.reached = Reached::member_forces;
    if (results) t.results = seconds([&] { write_results(s, Options{}.stations, nullptr); });
  } catch (const Stop&) {
    std::fprintf(stderr, "%s: the run stopped\n", input.c_str());
  }
  return t;
}

// Factors and solution of the profile run against the reference, bit for bit; entries above
// a top must be zeros in the reference.
bool same(const Model& p, const Model& r) {
  if (p.NDOFS != r.NDOFS) return false;
  for (std::int64_t j = 1; j <= p.NDOFS; ++j) {
    const std::int64_t top = column_top(p, j);
    for (std::int64_t i = 1; i <= j; ++i) {
      const double want = r.SYSK(r.LSKYCOL(j) + j - i);
      if (i < top) {
        if (want != 0.0) return false;
      } else {
        const double got = p.SYSK(p.LSKYCOL(j) + j - i);
        if (std::memcmp(&got, &want, sizeof got) != 0) return false;
      }
    }
  }
  return std::memcmp(p.RHS.data(), r.RHS.data(), sizeof(double) * p.NDOFS) == 0;
}

std::string temp_folder();

// The cost of one report block as the assembly and the member forces write them for every
// element: reopen, one record, close.
double seconds_per_report_block() {
  const std::string dir = temp_folder();
  QuietPlatform io(dir);
  Session s(io);
  constexpr int kBlocks = 20000;
  const double t = seconds([&] {
    for (int b = 0; b < kBlocks; ++b) {
      open_outfile(s);
      s.out.list({" +---Element Data for <", b, ">"});
      close_outfile(s);
    }
  });
  std::filesystem::remove_all(dir);
  return t / kBlocks;
}

std::string temp_folder() {
  std::string dir = (std::filesystem::temp_directory_path() / "corvane-perf-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) throw std::runtime_error("no temporary folder");
  return dir;
}

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
  using namespace corvane;
  bool reference = false;
  const char* console = nullptr;
  std::vector<std::string> inputs;
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--reference") == 0) {
      reference = true;
    } else if (std::strcmp(argv[a], "--results") == 0) {
      results = true;
    } else if (std::strcmp(argv[a], "--reorder") == 0) {
      reorder = true;
    } else if (std::strcmp(argv[a], "--console") == 0 && a + 1 < argc) {
      console = argv[++a];
    } else if (std::strcmp(argv[a], "--repeat") == 0 && a + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++a]));
    } else if (std::strcmp(argv[a], "--threads") == 0 && a + 1 < argc) {
      set_decomposition_threads(std::atoi(argv[++a]));
    } else if (std::strcmp(argv[a], "--width") == 0 && a + 1 < argc) {
      // The decomposition on vectors of this many doubles (2, 4 or 8), as a processor
      // without the wider ones runs it.
      set_decomposition_width(std::atoi(argv[++a]));
    } else {
      inputs.emplace_back(argv[a]);
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "usage: ldlt_perftest [--threads N] [--width D] [--repeat R] [--reference] [--console FILE] "
                 "[--results] [--reorder] corvane_inp.txt ...\n");
    return 2;
  }
  // The table goes to standard output; with --console, the program's console takes its place.
  FILE* table = stdout;
  if (console != nullptr) {
    const int fd = ::open(console, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      std::perror(console);
      return 2;
    }
    table = fdopen(dup(STDOUT_FILENO), "w");
    dup2(fd, STDOUT_FILENO);
    ::close(fd);
  }
  std::fprintf(table, "%-28s %8s %11s %13s %7s %7s %7s %8s %7s %7s %7s %7s", "model", "eqs",
              "profile", "terms", "read", "echo", "assem", "decomp", "solve", "post", "total",
              "GFLOP/s");
  if (reference) std::fprintf(table, " %9s %8s %s", "ref", "ratio", "bits");
  if (results) std::fprintf(table, " %7s", "results");
  if (reorder) std::fprintf(table, " %7s", "order");
  std::fprintf(table, "\n");
  for (const std::string& input : inputs) {
    const std::string dir = temp_folder();
    std::unique_ptr<Platform> io;
    if (console != nullptr) {
      io = std::make_unique<SystemPlatform>();
      io->folder = dir;
    } else {
      io = std::make_unique<QuietPlatform>(dir);
    }
    Session s(*io);
    s.reorder = reorder;
    const Times t = analyse(input, s);
    const double terms = product_terms(s.m);
    std::fprintf(table, "%-28s %8d %11lld %13.0f %7.3f %7.3f %7.3f %8.3f %7.3f %7.3f %7.3f %7.2f",
                std::filesystem::path(input).parent_path().filename().string().c_str(),
                s.m.NDOFS, static_cast<long long>(s.m.LSKYMAX), terms, t.read, t.echo,
                t.assemble, t.decompose, t.solve, t.post, t.total(),
                3.0 * terms / t.decompose / 1.0e9);
    if (reference) {
      const std::string rdir = temp_folder();
      QuietPlatform rio(rdir);
      Session r(rio);
      r.sysk_store = SyskStore::full_height;
      const Times rt = analyse(input, r);
      std::fprintf(table, " %9.3f %8.0f %s", rt.decompose, rt.decompose / t.decompose,
                  same(s.m, r.m) ? "identical" : "DIFFERENT");
      std::filesystem::remove_all(rdir);
    }
    if (results) std::fprintf(table, " %7.3f", t.results);
    if (reorder) {
      const double order = seconds([&] {
        const std::vector<int> place = profile_order(s.m);
        if (order_cost(s.m, place).terms < 0.0 || order_cost(s.m, {}).terms < 0.0) std::abort();
      });
      std::fprintf(table, " %7.3f", order);
    }
    std::fprintf(table, "\n");
    std::fflush(table);
    std::filesystem::remove_all(dir);
  }
  std::fprintf(table, "one report block (reopen, a record, close): %.1f us\n",
              1.0e6 * seconds_per_report_block());
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  std::fprintf(table, "peak resident memory of this process: %.1f MB\n", ru.ru_maxrss / 1024.0);
  return 0;
}

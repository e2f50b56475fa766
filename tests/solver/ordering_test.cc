// The order of elimination of --reorder: what it saves on grids numbered at random, whole
// analyses that agree with those in the order of the numbering (to roundoff, with every way a
// decomposition stops named in the user's numbering), the note and the check's finding on a
// numbering that makes the decomposition slow, and the memory error that says --reorder fits.
#include "solver/ordering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "input/lint.h"
#include "input/read_input.h"
#include "main/run_analysis.h"
#include "model/table.h"
#include "run_executable.h"
#include "solver/generated_models.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

// A frame (or a braced truss) of B bays and S storeys as the benchmark writes it, its nodes
// numbered floor by floor or, with `seed` above 0, at random; the (DOF) lines go in the order
// of the node numbers, so the equations follow them.
std::string grid(bool beam, int bays, int storeys, std::uint32_t seed) {
  const int per_floor = bays + 1;
  const int nodes = per_floor * (storeys + 1);
  std::vector<int> label(nodes);
  std::iota(label.begin(), label.end(), 1);
  if (seed > 0) {
    std::mt19937 rng(seed);
    std::shuffle(label.begin(), label.end(), rng);
  }
  auto at = [&](int floor, int bay) { return label[floor * per_floor + bay]; };
  std::vector<std::array<int, 3>> members;
  for (int f = 1; f <= storeys; ++f) {
    for (int c = 0; c <= bays; ++c) members.push_back({at(f - 1, c), at(f, c), 1});
    for (int c = 0; c < bays; ++c) {
      members.push_back({at(f, c), at(f, c + 1), 2});
      if (!beam) members.push_back({at(f - 1, c), at(f, c + 1), 2});
    }
  }
  std::vector<std::string> node_line(nodes + 1), dof_line(nodes + 1);
  for (int p = 0; p < nodes; ++p) {
    const int n = label[p];
    node_line[n] = "NODE= " + std::to_string(n) + " : " + fixed(6.0 * (p % per_floor)) + " " +
                   fixed(3.5 * (p / per_floor));
    dof_line[n] = "NODE= " + std::to_string(n) + " : " +
                  (p < per_floor ? "000" : beam ? "111" : "110");
  }
  std::ostringstream t;
  t << "(MEMO)\ngrid\nEND\n(SYSTEM)\nELE_LIB = " << (beam ? "B2D_LIN" : "T2D_LIN")
    << "\nMENTS = " << members.size() << "\nNODES = " << nodes << "\nNSECTS = 2\nEND\n(NODE)\n";
  for (int n = 1; n <= nodes; ++n) t << node_line[n] << "\n";
  t << "END\n(ELE)\n";
  for (std::size_t e = 0; e < members.size(); ++e) {
    t << "ELE= " << e + 1 << " : " << members[e][0] << " " << members[e][1] << " : "
      << members[e][2] << "\n";
  }
  t << "END\n(SECTYP)\nTYP= 1 : 4.2E6 1.1E5\nTYP= 2 : 3.0E6 2.4E5\nEND\n(DOF)\n";
  for (int n = 1; n <= nodes; ++n) t << dof_line[n] << "\n";
  t << "END\n(LOAD)\n";
  for (int c = 0; c <= bays; ++c) t << "NODE= " << at(storeys, c) << " : 1 : 10.0\n";
  t << "END\n(QUIT)\n";
  return t.str();
}

// The model read from `text`, in a sandbox of its own.
struct Read {
  explicit Read(const std::string& text, bool reorder = false, bool note = false) {
    sb.s.reorder = reorder;
    sb.s.numbering_note = note;
    sb.input(text);
    ran = sb.run(read_input);
  }
  Sandbox sb;
  std::string ran;
};

TEST(Ordering, ARandomNumberingOfAGridGetsAProfileNarrowerThanItsRowByRowNumbering) {
  for (const bool beam : {true, false}) {
    const Read rows(grid(beam, 20, 20, 0));
    const Read random(grid(beam, 20, 20, 7));
    ASSERT_EQ("", rows.ran);
    ASSERT_EQ("", random.ran);
    const Model& m = random.sb.s.m;
    const std::vector<int> place = profile_order(m);
    // A permutation of the equations.
    std::vector<int> sorted = place;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(static_cast<std::size_t>(m.NDOFS));
    std::iota(all.begin(), all.end(), 1);
    ASSERT_EQ(all, sorted);
    const OrderCost by_rows = order_cost(rows.sb.s.m, {});
    const OrderCost scattered = order_cost(m, {});
    const OrderCost ordered = order_cost(m, place);
    // The random numbering spans most of the model in every column; the order, going across
    // the grid from a corner, spans fewer equations than a floor and a half of the rows.
    EXPECT_GT(scattered.entries, 4 * by_rows.entries) << beam;
    EXPECT_LT(ordered.entries, by_rows.entries) << beam;
    EXPECT_LT(ordered.terms, by_rows.terms) << beam;
    // The profile the store takes is the one the cost counts.
    Read taken(grid(beam, 20, 20, 7), /*reorder=*/true);
    EXPECT_EQ(ordered.entries, taken.sb.s.m.LSKYMAX);
  }
}

TEST(Ordering, TheNumberingIsKeptWhenNoOrderCostsLess) {
  // A continuous beam numbered along its length: its profile is as narrow as one can be.
  std::ostringstream t;
  const int nodes = 30;
  t << "(MEMO)\nbeam\nEND\n(SYSTEM)\nMENTS = " << nodes - 1 << "\nNODES = " << nodes
    << "\nNSECTS = 1\nEND\n(NODE)\n";
  for (int n = 1; n <= nodes; ++n) t << "NODE= " << n << " : " << n << ".0 0.0\n";
  t << "END\n(ELE)\n";
  for (int e = 1; e < nodes; ++e) t << "ELE= " << e << " : " << e << " " << e + 1 << " : 1\n";
  t << "END\n(SECTYP)\nTYP= 1 : 1.0E5 1.0E3\nEND\n(DOF)\n";
  for (int n = 1; n <= nodes; ++n) t << "NODE= " << n << " : " << (n == 1 ? "000" : "111") << "\n";
  t << "END\n(LOAD)\nNODE= 30 : 2 : -1.0\nEND\n(QUIT)\n";
  const Read along(t.str(), /*reorder=*/true);
  ASSERT_EQ("", along.ran);
  EXPECT_EQ(0, along.sb.s.m.IPLACE.size());
  // The same frame numbered at random is reordered.
  const Read random(grid(true, 6, 6, 3), /*reorder=*/true);
  EXPECT_EQ(random.sb.s.m.NDOFS, random.sb.s.m.IPLACE.size());
}

// ---- Whole analyses in both orders ------------------------------------------------------

// A run of the whole analysis, with the results tables.
struct Analysis {
  Analysis(const std::string& text, bool reorder) {
    sb.s.reorder = reorder;
    sb.s.results_stations = 11;
    sb.input(text);
    ran = sb.run(run_analysis);
  }
  bool says(const char* what) const {
    return sb.io.console.find(what) != std::string::npos ||
           sb.io.errors.find(what) != std::string::npos;
  }
  bool zero() const { return says("error! zero pivot in LDLT"); }
  bool negative() const { return says("negative pivot(s)"); }
  bool warned() const { return says("singular to working precision"); }
  // The node (or the equation) the stop line names.
  std::string named() const {
    std::smatch m;
    if (std::regex_search(sb.stop_line, m, std::regex("at equation [0-9]+ \\((node [0-9]+)"))) {
      return m[1];
    }
    if (std::regex_search(sb.stop_line, m, std::regex("at equation [0-9]+"))) return m[0];
    return "";
  }
  int negatives() const {
    std::smatch m;
    return std::regex_search(sb.stop_line, m, std::regex("([0-9]+) negative pivot"))
               ? std::stoi(m[1])
               : -1;
  }
  Sandbox sb;
  std::string ran;
};

// True when `named` is "at equation q" for an equation q that no element of `m` takes.
bool untaken(const Model& m, const std::string& named) {
  if (named.rfind("at equation ", 0) != 0) return false;
  const int q = std::stoi(named.substr(12));
  for (std::int64_t e = 1; e <= m.NEQELE.rows(); ++e) {
    for (std::int64_t k = 1; k <= m.NEQELE.cols(); ++k) {
      if (m.NEQELE(e, k) == q) return false;
    }
  }
  return q >= 1 && q <= m.NDOFS;
}

TEST(Reorder, WholeAnalysesAgreeWithTheOrderOfTheNumbering) {
  struct Tally {
    int compared = 0, zero = 0, first_row = 0, negative = 0, troubled = 0, only_reordered = 0;
  } tally;
  double worst = 0.0;
  const Fault faults[] = {Fault::none, Fault::none, Fault::none, Fault::none, Fault::none,
                          Fault::none, Fault::zero_pivot, Fault::tiny_first_pivot,
                          Fault::negative_pivot, Fault::mechanism};
  for (std::uint32_t seed = 1; seed <= 240; ++seed) {
    Generator g(seed);
    g.list_sysk = false;  // the listings of SYSK are refused with --reorder
    const bool beam = seed % 2 == 0;
    const bool element_form = seed % 3 == 0;
    const Fault fault = faults[g.pick(0, 9)];
    const std::string text = g.model(beam, element_form, fault);
    const std::string what = "seed " + std::to_string(seed);
    const Analysis natural(text, false);
    const Analysis reordered(text, true);
    // A structure that is a mechanism, or nearly one, found so in the order of the numbering
    // is found so in the other order too; and one found so only there is one whose results in
    // the order of the numbering fail their checks of equilibrium.
    const bool trouble = natural.zero() || natural.negative() || natural.warned();
    const bool reordered_trouble = reordered.zero() || reordered.negative() || reordered.warned();
    if (trouble) {
      ASSERT_TRUE(reordered_trouble) << what << "\n" << reordered.sb.io.errors;
    } else if (reordered_trouble) {
      ASSERT_TRUE(natural.says("the results miss their checks")) << what;
      tally.only_reordered += 1;
      continue;
    }
    tally.troubled += trouble;
    // Otherwise both stop, or both get through, alike.
    if (!trouble) {
      ASSERT_EQ(natural.ran, reordered.ran) << what;
    }
    if (fault == Fault::zero_pivot || fault == Fault::tiny_first_pivot) {
      // A slot nothing stiffens, or equation 1 held by next to nothing: the same stop at the
      // same node in the user's numbering; in the element form, where no node is named, at an
      // equation that no element takes, as in the order of the numbering.
      ASSERT_TRUE(natural.zero() && reordered.zero()) << what;
      EXPECT_FALSE(natural.named().empty()) << what << "\n" << natural.sb.stop_line;
      if (!element_form || natural.named() == reordered.named()) {
        EXPECT_EQ(natural.named(), reordered.named()) << what << "\n" << natural.sb.stop_line
                                                      << "\n" << reordered.sb.stop_line;
      } else {
        EXPECT_TRUE(untaken(natural.sb.s.m, natural.named()) &&
                    untaken(natural.sb.s.m, reordered.named()))
            << what << "\n" << natural.sb.stop_line << "\n" << reordered.sb.stop_line;
      }
      const bool first = natural.says("...error! zero pivot");
      EXPECT_EQ(first, reordered.says("...error! zero pivot")) << what;
      tally.first_row += first;
      tally.zero += 1;
    }
    if (fault == Fault::negative_pivot && natural.negative()) {
      // The count of negative pivots is the matrix's, whatever the order (Sylvester's law of
      // inertia), and the first one names a node of the model.
      ASSERT_TRUE(reordered.negative()) << what;
      EXPECT_EQ(natural.negatives(), reordered.negatives()) << what;
      EXPECT_NE("", reordered.named()) << what;
      tally.negative += 1;
    }
    if (!natural.ran.empty() || trouble) continue;
    // A sound structure: displacements and end forces agree to roundoff.
    std::string where;
    const double dn = worst_difference(
        csv_columns(natural.sb.dir.read("corvane_res_nodes.csv"), {"ux", "uy", "rz"}),
        csv_columns(reordered.sb.dir.read("corvane_res_nodes.csv"), {"ux", "uy", "rz"}),
        displacement_groups(), where);
    EXPECT_LE(dn, 1e-12) << what << ": " << where;
    const double df = worst_difference(
        csv_columns(natural.sb.dir.read("corvane_res_members.csv"), {"global_", "local_"}),
        csv_columns(reordered.sb.dir.read("corvane_res_members.csv"), {"global_", "local_"}),
        end_force_groups(), where);
    EXPECT_LE(df, 1e-12) << what << ": " << where;
    worst = std::max({worst, dn, df});
    // What the user sees keeps the user's numbering: the equation numbers of the console's
    // node and element lines are those of the numbering.
    const std::string& con = reordered.sb.io.console;
    EXPECT_EQ(natural.sb.io.console.substr(0, con.find("NDOFS")), con.substr(0, con.find("NDOFS")))
        << what;
    tally.compared += 1;
  }
  EXPECT_GT(tally.compared, 80);
  EXPECT_GT(tally.zero, 15);
  EXPECT_GT(tally.first_row, 5);
  EXPECT_GT(tally.negative, 5);
  std::printf("compared %d (worst difference %.2g), zero pivots %d (equation 1: %d), negative "
              "%d, mechanisms found in both orders %d, only with --reorder %d\n",
              tally.compared, worst, tally.zero, tally.first_row, tally.negative, tally.troubled,
              tally.only_reordered);
}

TEST(Reorder, EveryLoadCaseGoesThroughTheOrder) {
  // A frame numbered at random with two further load cases and a combination: each case is
  // solved on the one decomposition through the order, and every case's displacements agree
  // with those in the order of the numbering.
  std::string text = grid(true, 12, 10, 11);
  text.replace(text.find("(QUIT)\n"), 7,
               "(LCASE)\nCASE= 2 : wind from the right\nNODE= 2 : 1 : -20.0\n"
               "CASE= 3 : a point load\nNODE= 60 : 2 : -35.0\nEND\n(COMBO)\n"
               "LIN= 1 : 1.0 1  1.5 2  0.5 3 : all\nEND\n(QUIT)\n");
  const Analysis natural(text, false);
  const Analysis reordered(text, true);
  ASSERT_EQ("", natural.ran) << natural.sb.stop_line;
  ASSERT_EQ("", reordered.ran) << reordered.sb.stop_line;
  const Model& a = natural.sb.s.m;
  const Model& b = reordered.sb.s.m;
  ASSERT_EQ(0, a.IPLACE.size());
  ASSERT_EQ(b.NDOFS, b.IPLACE.size());  // the order was taken
  ASSERT_EQ(4u, a.STATES.size());
  ASSERT_EQ(a.STATES.size(), b.STATES.size());
  for (std::size_t k = 0; k < a.STATES.size(); ++k) {
    double scale = 0.0, worst = 0.0;
    for (std::int64_t i = 1; i <= a.NDOFS; ++i) {
      scale = std::max(scale, std::fabs(a.STATES[k].TTLDOF(i)));
      worst = std::max(worst, std::fabs(a.STATES[k].TTLDOF(i) - b.STATES[k].TTLDOF(i)));
    }
    EXPECT_GT(scale, 0.0) << k;
    EXPECT_LE(worst, 1e-12 * scale) << "state " << k + 1;
  }
}

// ---- The note, the finding and the memory error ----------------------------------------

const char kNote[] = "corvane: note: the numbering of the equations stores ";

TEST(Reorder, ARandomNumberingIsNotedAndFoundByTheCheck) {
  // A frame of 60 x 60 bays numbered at random: some 11,000 equations whose columns reach a
  // third of the model on average, a decomposition of minutes.
  const std::string random = grid(true, 60, 60, 5);
  const Read run(random, /*reorder=*/false, /*note=*/true);
  ASSERT_EQ("", run.ran);
  // One line (besides the console's warnings on numbers too wide for their fields).
  const std::string& all = run.sb.io.errors;
  const std::size_t at = all.find(kNote);
  ASSERT_NE(std::string::npos, at) << all;
  EXPECT_EQ(std::string::npos, all.find(kNote, at + 1));
  const std::string err = all.substr(at, all.find('\n', at) + 1 - at);
  EXPECT_EQ(err.size() - std::strlen(": run with --reorder\n"), err.find(": run with --reorder\n"));
  // The ratio is the one of the two sizes the line gives.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(err, m, std::regex("stores ([0-9.]+) times .*\\(([0-9]+) against "
                                                   "([0-9]+) entries of SYSK\\)")));
  EXPECT_EQ(std::stoll(m[2]), run.sb.s.m.LSKYMAX);
  EXPECT_NEAR(std::stod(m[1]), std::stod(m[2]) / std::stod(m[3]), 0.05);
  EXPECT_GT(std::stod(m[1]), 4.0);

  // The check lists it at the (DOF) line, with both sizes.
  Read checked(random);
  const std::vector<Finding> found = check_input(checked.sb.s);
  ASSERT_EQ(1u, found.size());
  EXPECT_EQ("(DOF)", found[0].text);
  EXPECT_NE(std::string::npos, found[0].message.find(std::string(m[2]) + " against " +
                                                      std::string(m[3])));

  // No note with --reorder, nor for the same frame numbered floor by floor.
  const Read reordered(random, /*reorder=*/true, /*note=*/true);
  EXPECT_EQ(std::string::npos, reordered.sb.io.errors.find(kNote));
  Read rows(grid(true, 60, 60, 0), false, true);
  EXPECT_EQ(std::string::npos, rows.sb.io.errors.find(kNote));
  EXPECT_TRUE(check_input(rows.sb.s).empty());
}

TEST(Reorder, TheProgramWritesTheNoteBeforeTheAssemblyAndTheCheckListsIt) {
  // The random 60 x 60 frame, its first member made of no length so that the run stops at it
  // in the assembly: the note comes before the stop line; with --reorder there is none.
  std::string text = grid(true, 60, 60, 5);
  std::smatch ele, at_a;
  ASSERT_TRUE(std::regex_search(text, ele, std::regex("\nELE= 1 : ([0-9]+) ([0-9]+) :")));
  const std::string a = ele[1], b = ele[2];
  ASSERT_TRUE(std::regex_search(text, at_a, std::regex("\nNODE= " + a + " : ([-0-9. ]+)\n")));
  const std::string place = at_a[1];
  text = std::regex_replace(text, std::regex("\nNODE= " + b + " : [-0-9.]+ [-0-9.]+\n"),
                            "\nNODE= " + b + " : " + place + "\n",
                            std::regex_constants::format_first_only);
  for (const bool reorder : {false, true}) {
    TempDir dir;
    dir.write("corvane_inp.txt", text);
    std::vector<std::string> args = {"--batch"};
    if (reorder) args.push_back("--reorder");
    const ExeResult r = run_executable(CORVANE_EXE, args, dir.path());
    EXPECT_EQ(1, r.status) << r.err;
    const std::size_t note = r.err.find(kNote);
    const std::size_t stop = r.err.find("corvane: stopped: an element has zero length");
    ASSERT_NE(std::string::npos, stop) << r.err;
    if (reorder) {
      EXPECT_EQ(std::string::npos, note) << r.err;
    } else {
      EXPECT_LT(note, stop) << r.err;
    }
  }
  TempDir dir;
  dir.write("corvane_inp.txt", text);
  const ExeResult check = run_executable(CORVANE_EXE, {"--check"}, dir.path());
  EXPECT_NE(std::string::npos, check.out.find(": the numbering of the equations stores "))
      << check.out;
}

TEST(Reorder, NoExampleIsNoted) {
  int examples = 0;
  for (const auto& e : std::filesystem::directory_iterator(CORVANE_EXAMPLES)) {
    if (!std::filesystem::exists(e.path() / "corvane_inp.txt")) continue;
    const std::string name = e.path().filename().string();
    ++examples;
    const Read ex(read_file((e.path() / "corvane_inp.txt").string()), false, true);
    ASSERT_EQ("", ex.ran) << name;
    EXPECT_EQ("", ex.sb.io.errors) << name;
    EXPECT_FALSE(numbering_cost(ex.sb.s.m).worth) << name;
  }
  EXPECT_GE(examples, 5);
}

TEST(Reorder, TheMemoryErrorSaysWhenTheOrderWouldFit) {
  struct Cap {
    Cap() { set_table_memory_limit(std::int64_t{100} << 20); }
    ~Cap() { set_table_memory_limit(-1); }
  } cap;
  // The random numbering's SYSK takes some 330 MB, the order's some 20 MB.
  const std::string random = grid(true, 60, 60, 5);
  const Read natural(random);
  EXPECT_EQ(0u, natural.ran.find("fatal: insufficient virtual memory: SYSK in the order of the "
                                 "equation numbers takes "))
      << natural.ran;
  EXPECT_NE(std::string::npos, natural.ran.find("which fits: run with --reorder")) << natural.ran;
  EXPECT_EQ("", Read(random, /*reorder=*/true).ran);
  // A store that no order makes fit keeps the plain line.
  const Read huge(grid(true, 150, 150, 5));
  EXPECT_EQ("fatal: insufficient virtual memory", huge.ran);
}

}  // namespace
}  // namespace corvane::testing

// The run in process against the program's own run on the same input: the tables hold the
// numbers of the results files a run with --results writes, a changed section solves as an
// input with its words, a stop carries the program's stop line, and nothing is written.
#include "main/in_process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "main/options.h"
#include "main/run_analysis.h"
#include "test_support.h"

namespace corvane {
namespace {

using testing::TempDir;

std::string portal() {
  return testing::read_file(std::string(CORVANE_EXAMPLES) + "/portal-frame/corvane_inp.txt");
}

// The numbers of a results CSV text row by row (an empty field NaN), its header left out.
std::vector<double> csv_numbers(const std::string& csv) {
  std::vector<double> out;
  std::size_t at = csv.find('\n') + 1;
  while (at < csv.size()) {
    const std::size_t end = csv.find('\n', at);
    std::size_t p = at;
    for (;;) {
      const std::size_t comma = std::min(csv.find(',', p), end);
      const std::string field = csv.substr(p, comma - p);
      out.push_back(field.empty() ? std::nan("") : std::stod(field));
      if (comma == end) break;
      p = comma + 1;
    }
    at = end + 1;
  }
  return out;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The three tables of a run of the program with --results on `input` in a fresh folder.
std::vector<std::vector<double>> program_tables(const std::string& input) {
  TempDir dir;
  dir.write("corvane_inp.txt", input);
  MemoryPlatform io(dir.path());
  io.batch = true;
  Options options;
  options.results = true;
  EXPECT_EQ(0, run_program(io, options)) << io.errors;
  return {csv_numbers(dir.read("corvane_res_nodes.csv")),
          csv_numbers(dir.read("corvane_res_members.csv")),
          csv_numbers(dir.read("corvane_res_stations.csv"))};
}

TEST(InProcessRun, TablesHoldTheNumbersOfTheProgramsResultsFiles) {
  const std::vector<std::vector<double>> expected = program_tables(portal());
  InProcessRun run(portal());
  run.solve();
  const ResultTables t = run.tables(0, 11);
  EXPECT_TRUE(same_bits(t.nodes, expected[0]));
  EXPECT_TRUE(same_bits(t.members, expected[1]));
  EXPECT_TRUE(same_bits(t.stations, expected[2]));
  EXPECT_EQ(t.nodes.size(), 4 * kNodeColumns.size());
  EXPECT_TRUE(t.within_tolerance && t.finite);
  // The results files formed in memory hold the same tables.
  const auto files = run.results_files(11);
  EXPECT_TRUE(same_bits(csv_numbers(files.at("corvane_res_members.csv")), expected[1]));
}

TEST(InProcessRun, ChangedSectionSolvesAsAnInputWithItsWords) {
  std::string changed = portal();
  const std::string old_line = "TYP= 1 : 1.1298E6  17547.6";
  ASSERT_NE(changed.find(old_line), std::string::npos);
  changed.replace(changed.find(old_line), old_line.size(), "TYP= 1 : 2.5E6  0.1234E5");
  const std::vector<std::vector<double>> expected = program_tables(changed);

  InProcessRun run(portal());
  run.solve();
  run.set_section(1, "2.5E6", "0.1234E5");
  run.solve();
  const ResultTables t = run.tables(0, 11);
  EXPECT_TRUE(same_bits(t.members, expected[1]));
  EXPECT_TRUE(same_bits(t.stations, expected[2]));
}

TEST(InProcessRun, StopCarriesTheProgramsLineAndTheRunGoesOn) {
  std::string bad = portal();
  bad.replace(bad.find("ELE= 3 : 4 3 : 1"), 16, "ELE= 3 : 5 3 : 1");
  try {
    InProcessRun run(bad);
    FAIL() << "the run did not stop";
  } catch (const StoppedInProcess& st) {
    EXPECT_EQ(st.line.rfind("corvane: stopped: (ELE) section: node 5 is not in 1 ... 4, at line 31", 0), 0u)
        << st.line;
  }
  InProcessRun run(portal());
  run.set_section(1, "1.1298E6", "0.0");  // no bending stiffness: a zero pivot
  EXPECT_THROW(run.solve(), StoppedInProcess);
  EXPECT_FALSE(run.solved());
  run.set_section(1, "1.1298E6", "17547.6");
  run.solve();
  EXPECT_TRUE(run.solved());
  EXPECT_THROW(run.set_section(2, "1.0", "1.0"), Stop);
}

TEST(InProcessRun, WritesNoFile) {
  TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  {
    InProcessRun run(portal());  // it asks for the report, both CG files and the table
    run.solve();
    run.results_files(11);
  }
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace corvane

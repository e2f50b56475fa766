// Whose results a folder holds: two runs with --results started together (or a moment apart)
// in one folder leave the results of the run that made the report, complete; a run that
// stops because its report is in the way, or because it made none, leaves no results.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "main/run_analysis.h"
#include "results/results_file.h"
#include "run_executable.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

const char* const kResultFiles[] = {"corvane_res.json", "corvane_res_nodes.csv",
                                    "corvane_res_members.csv", "corvane_res_stations.csv"};

// A cantilever of 40 members under a tip load: small, but with 2000 stations a member its
// results take the winner long enough for the other run to act while they are written.
std::string cantilever() {
  std::string node, ele, dof;
  for (int i = 0; i <= 40; ++i) {
    node += "NODE= " + std::to_string(i + 1) + " : " + std::to_string(0.25 * i) + " 0.0\n";
    dof += "NODE= " + std::to_string(i + 1) + (i == 0 ? " : 000\n" : " : 111\n");
    if (i > 0) {
      ele += "ELE= " + std::to_string(i) + " : " + std::to_string(i) + " " +
             std::to_string(i + 1) + " : 1\n";
    }
  }
  return "(MEMO)\ntwo runs in one folder\nEND\n(SYSTEM)\nELE_LIB = B2D_LIN\nMENTS = 40\n"
         "NODES = 41\nNSECTS = 1\nINPNEQ = 0\nEND\n(NODE)\n" + node + "END\n(ELE)\n" + ele +
         "END\n(SECTYP)\nTYP= 1 : 1.0E6 1.0E4\nEND\n(DOF)\n" + dof +
         "END\n(LOAD)\nNODE= 41 : 2 : -10.0\nEND\n(QUIT)\n";
}

// The names in `dir`.
std::set<std::string> names_in(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(ResultsOwnership, TwoRunsInOneFolderLeaveTheResultsOfTheRunThatMadeTheReport) {
  // The second run starts at once, or after a delay that lets the first get into its
  // analysis or its results; every pair is repeated.
  const char* const delays[] = {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                                "0.002", "0.005", "0.01", "0.02", "0.05",
                                "0.002", "0.005", "0.01", "0.02", "0.05"};
  const std::string script =
      "cd \"$0/run\" || exit 99\n"
      "delay=$1; shift\n"
      "\"$@\" >../o1 2>../e1 </dev/null & a=$!\n"
      "sleep \"$delay\"\n"
      "\"$@\" >../o2 2>../e2 </dev/null & b=$!\n"
      "wait $a; sa=$?; wait $b; sb=$?\n"
      "echo \"$sa $sb\"\n";
  int stopped = 0, refused = 0;
  for (const char* delay : delays) {
    SCOPED_TRACE(std::string("second run after ") + delay + " s");
    TempDir tmp;
    const std::string run = tmp.file("run");
    fs::create_directory(run);
    write_file(run + "/corvane_inp.txt", cantilever());
    const ExeResult r = run_executable(delay, {CORVANE_EXE, "--batch", "--stations", "2000"},
                                       tmp.path(), "", "", script);
    ASSERT_EQ(0, r.status) << r.err;
    std::istringstream statuses(r.out);
    int first = -1, second = -1;
    statuses >> first >> second;
    // One run did the analysis and ends 0; the other stopped at the report (1) or was
    // refused before it began because the results were there already (2), with one line.
    const bool first_won = first == 0;
    const int loser = first_won ? second : first;
    const std::string loser_err = tmp.read(first_won ? "e2" : "e1");
    EXPECT_TRUE(first == 0 || second == 0) << first << " " << second;
    EXPECT_EQ("", tmp.read(first_won ? "e1" : "e2"));
    if (loser == 1) {
      ++stopped;
      EXPECT_EQ(0u, loser_err.find("corvane: stopped: the report file cannot be created, "))
          << loser_err;
    } else {
      ++refused;
      EXPECT_EQ(2, loser) << loser_err;
      EXPECT_NE(std::string::npos, loser_err.find(" exists already: remove it")) << loser_err;
    }
    EXPECT_EQ(1, std::count(loser_err.begin(), loser_err.end(), '\n')) << loser_err;

    // The folder holds the one report and its own complete results, nothing else.
    std::set<std::string> want = {"corvane_inp.txt", "corvane_out.txt"};
    for (const char* f : kResultFiles) want.insert(f);
    EXPECT_EQ(want, names_in(run));
    const std::string json = read_file(run + "/corvane_res.json");
    EXPECT_NE(std::string::npos, json.find("\"status\":\"complete\""));
    EXPECT_NE(std::string::npos, json.find("\"within_tolerance\":true"));
    const std::string report = read_file(run + "/corvane_out.txt");
    EXPECT_NE(std::string::npos, report.find("<corvane> : Ver 18AUG08 executed"));
  }
  // Both ways of losing were met (the pairs started together all race for the report).
  EXPECT_GT(stopped, 0);
  RecordProperty("stopped", stopped);
  RecordProperty("refused", refused);
}

TEST(ResultsOwnership, ARunThatMakesNoReportOfItsOwnWritesNoResults) {
  // The report in the way (a file, or a link to one outside), or no input file at all: the
  // run stops, writes no results and leaves what was there as it was.
  struct Row {
    const char* what;
    bool report_file, report_link, input;
  };
  for (const Row& row : {Row{"a report there already", true, false, true},
                         Row{"a link where the report goes", false, true, true},
                         Row{"no input file", false, false, false}}) {
    SCOPED_TRACE(row.what);
    TempDir tmp;
    const std::string run = tmp.file("run");
    fs::create_directory(run);
    if (row.input) write_file(run + "/corvane_inp.txt", cantilever());
    if (row.report_file) write_file(run + "/corvane_out.txt", "an earlier report\r\n");
    if (row.report_link) {
      write_file(tmp.file("elsewhere"), "another file\r\n");
      fs::create_symlink("../elsewhere", run + "/corvane_out.txt");
    }
    const std::set<std::string> before = names_in(run);
    const ExeResult r = run_executable(CORVANE_EXE, {"--batch", "--results"}, run);
    EXPECT_EQ(1, r.status) << r.err;
    EXPECT_EQ(0u, r.err.find("corvane: stopped: ")) << r.err;
    EXPECT_EQ(before, names_in(run));
    if (row.report_file) {
      EXPECT_EQ("an earlier report\r\n", read_file(run + "/corvane_out.txt"));
    }
    if (row.report_link) {
      EXPECT_EQ("another file\r\n", read_file(tmp.file("elsewhere")));
    }
    // The next run is refused for the report, not for results that belong to no run.
    const ExeResult again = run_executable(CORVANE_EXE, {"--batch", "--results"}, run);
    EXPECT_EQ(std::string::npos, again.err.find("corvane_res")) << again.err;
  }
}

TEST(ResultsOwnership, AReportThatIsNoLongerTheRunsOwnTakesNoResultsBesideIt) {
  // The analysis is complete; before the results are named, the report is removed, replaced
  // by another file, or left alone. Only beside its own report does the run name its results.
  for (const char* what : {"left alone", "removed", "replaced"}) {
    SCOPED_TRACE(what);
    Sandbox sb;
    sb.input(cantilever());
    ASSERT_EQ("", sb.run(run_analysis));
    const std::string report = sb.dir.file("corvane_out.txt");
    if (std::string(what) != "left alone") fs::remove(report);
    if (std::string(what) == "replaced") write_file(report, "another run's report\r\n");
    const std::string outcome = sb.run([](Session& s) { write_results(s, 11, nullptr); });
    std::set<std::string> results;
    for (const std::string& name : names_in(sb.dir.path())) {
      if (name.rfind("corvane_res", 0) == 0) results.insert(name);
    }
    if (std::string(what) == "left alone") {
      EXPECT_EQ("", outcome);
      EXPECT_EQ(4u, results.size());
    } else {
      EXPECT_EQ(0u, outcome.find("fatal: the results files are not named: ")) << outcome;
      EXPECT_NE(std::string::npos, outcome.find("is no longer the report this run wrote"));
      EXPECT_TRUE(results.empty()) << *results.begin();
    }
  }
}

}  // namespace
}  // namespace corvane::testing

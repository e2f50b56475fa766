// End-to-end cases: every folder under tests/cases/ is one run of the real executable in a
// fresh temporary folder, compared byte for byte with what the folder expects.
//
// A case folder holds:
//   corvane_inp.txt       the input file (left out to test a missing one)
//   keyboard.txt          the operator's keyboard lines (default: 100 empty lines)
//   before/               files that exist in the folder before the run
//   folder.txt            a subfolder name: the run gets CORVANE_DIR=<temp>/<name> instead of
//                         running in the temporary folder itself
//   prefix.txt            shell text run in the run's folder before the executable, to set up
//                         a fault (a limit, a changed user, a redirection). Where it holds
//                         @EXE@, that is replaced by the quoted executable and its arguments
//                         ("$@") and the text runs it itself; otherwise `exec <executable>`
//                         follows it. Its exit status
//                         77 skips the case (the machine cannot set up the fault), with what
//                         it wrote to standard error as the reason
//   outside/              files that exist beside the run's folder (as ../<name>), for links
//                         that point out of it; they must come out unchanged
//   expected/console.txt  the standard output, byte for byte
//   expected/stderr.txt   the standard error (default: empty), where the real path of the
//                         run's folder reads @FOLDER@
//   expected/status       the exit status (default: 0)
//   expected/files/       every file the run leaves in its folder besides the input and the
//                         before/ files, byte for byte; no other file may appear
//
// Files of before/ and outside/ are never changed by the run, and a symbolic link of before/
// is still the same link afterwards.
//
// Setting CORVANE_REGENERATE=1 rewrites expected/ from what the run produced; check the
// result by eye (git diff) before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "run_executable.h"
#include "test_support.h"


namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

// The case folders; with `without_prefix`, only those that set up no fault of the process.
std::vector<std::string> case_names(bool without_prefix = false) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(CORVANE_CASES, ec)) {
    if (without_prefix && fs::exists(e.path() / "prefix.txt")) continue;
    if (e.is_directory() && fs::exists(e.path() / "expected")) {
      names.push_back(e.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string slurp(const fs::path& p) { return fs::exists(p) ? read_file(p.string()) : ""; }

// The first line in which two texts differ, for the failure message.
std::string first_difference(const std::string& want, const std::string& got) {
  std::size_t line = 1, start = 0;
  std::size_t n = std::min(want.size(), got.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (want[i] != got[i]) break;
    if (want[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  auto line_at = [&](const std::string& s) {
    if (start >= s.size()) return std::string("<end of file>");
    std::size_t e = s.find('\n', start);
    std::string shown("[");
    shown.append(s, start, e == std::string::npos ? std::string::npos : e - start);
    return shown.append("]");
  };
  return "first difference in line " + std::to_string(line) + "\n  expected: " + line_at(want) +
         "\n  actual:   " + line_at(got) + "\n  (sizes " + std::to_string(want.size()) + " and " +
         std::to_string(got.size()) + ")";
}

// Runs the case's executable in `work` with the case's keyboard, folder and prefix, or, when
// `args` are given, with those arguments and `keyboard` (for cases without a prefix).
ExeResult run_case(const fs::path& dir, const fs::path& work,
                   const std::vector<std::string>& args = {}, const std::string* keyboard = nullptr) {
  std::string typed;
  if (keyboard != nullptr) {
    typed = *keyboard;
  } else {
    typed = fs::exists(dir / "keyboard.txt") ? slurp(dir / "keyboard.txt") : std::string(100, '\n');
  }
  std::string corvane_dir;
  if (fs::exists(dir / "folder.txt")) {
    std::string sub = slurp(dir / "folder.txt");
    sub.erase(sub.find_last_not_of(" \r\n") + 1);
    corvane_dir = (work / sub).string();
  }
  // The script is called with the folder as "$0", the executable as "$1" and the arguments
  // after it; "$@" is the whole command.
  std::string script = "cd \"$0\" || exit 127\n";
  if (fs::exists(dir / "prefix.txt")) {
    std::string prefix = slurp(dir / "prefix.txt");
    const std::size_t at = prefix.find("@EXE@");
    if (at == std::string::npos) {
      script += prefix + "\nexec \"$@\"";
    } else {
      for (std::size_t p = at; p != std::string::npos; p = prefix.find("@EXE@", p)) {
        prefix.replace(p, 5, "\"$@\"");
      }
      script += prefix;
    }
  } else {
    script += "exec \"$@\"";
  }
  ExeResult r = run_executable(CORVANE_EXE, args, work.string(), corvane_dir, typed, script);
  if (r.status < 0) ADD_FAILURE() << "cannot start " << CORVANE_EXE;
  // The stop line names files by their real paths, which differ from run to run.
  std::error_code ec;
  const std::string real = fs::canonical(work, ec).string();
  for (std::size_t p = r.err.find(real); !ec && p != std::string::npos; p = r.err.find(real, p)) {
    r.err.replace(p, real.size(), "@FOLDER@");
  }
  return r;
}

// Makes the case's run folder under `tmp` with its input, before/ and outside/ files, and
// returns it; `given` receives the names the run did not make.
fs::path set_up(const fs::path& dir, const TempDir& tmp, std::set<std::string>& given) {
  const fs::path work = fs::path(tmp.path()) / "run";
  fs::create_directory(work);
  if (fs::exists(dir / "corvane_inp.txt")) {
    fs::copy_file(dir / "corvane_inp.txt", work / "corvane_inp.txt");
    given.insert("corvane_inp.txt");
  }
  if (fs::exists(dir / "before")) {
    for (const auto& e : fs::directory_iterator(dir / "before")) {
      fs::copy(e.path(), work / e.path().filename(), fs::copy_options::copy_symlinks);
      given.insert(e.path().filename().string());
    }
  }
  if (fs::exists(dir / "outside")) {
    for (const auto& e : fs::directory_iterator(dir / "outside")) {
      fs::copy(e.path(), work.parent_path() / e.path().filename());
    }
  }
  return work;
}

// The regular files of `work` that the run made.
std::map<std::string, std::string> made_files(const fs::path& work,
                                              const std::set<std::string>& given) {
  std::map<std::string, std::string> made;
  for (const auto& e : fs::directory_iterator(work)) {
    std::string name = e.path().filename().string();
    if (given.count(name) == 0 && e.is_regular_file()) made[name] = slurp(e.path());
  }
  return made;
}

class Cases : public ::testing::TestWithParam<std::string> {};

TEST_P(Cases, RunMatchesExpected) {
  const fs::path dir = fs::path(CORVANE_CASES) / GetParam();
  TempDir tmp;
  std::set<std::string> given;
  const fs::path work = set_up(dir, tmp, given);

  ExeResult o = run_case(dir, work);
  std::error_code perm_ec;  // a prefix may have taken the folder's write rights away
  fs::permissions(work, fs::perms::owner_all, fs::perm_options::add, perm_ec);
  if (o.status == 77 && fs::exists(dir / "prefix.txt")) {
    GTEST_SKIP() << "the fault cannot be set up here: " << o.err;
  }

  const fs::path exp = dir / "expected";
  const std::map<std::string, std::string> made = made_files(work, given);

  if (std::getenv("CORVANE_REGENERATE") != nullptr) {
    write_file((exp / "console.txt").string(), o.out);
    if (!o.err.empty()) write_file((exp / "stderr.txt").string(), o.err);
    else fs::remove(exp / "stderr.txt");
    if (o.status != 0) write_file((exp / "status").string(), std::to_string(o.status) + "\n");
    else fs::remove(exp / "status");
    fs::remove_all(exp / "files");
    if (!made.empty()) {
      fs::create_directories(exp / "files");
      for (const auto& [name, bytes] : made) write_file((exp / "files" / name).string(), bytes);
    }
    GTEST_SKIP() << "expected files regenerated";
  }

  int want_status = 0;
  if (fs::exists(exp / "status")) want_status = std::stoi(slurp(exp / "status"));
  EXPECT_EQ(want_status, o.status) << "stderr: " << o.err;

  const std::string want_out = slurp(exp / "console.txt");
  EXPECT_TRUE(want_out == o.out) << "console: " << first_difference(want_out, o.out);
  const std::string want_err = slurp(exp / "stderr.txt");
  EXPECT_TRUE(want_err == o.err) << "stderr: " << first_difference(want_err, o.err);

  std::set<std::string> want_files;
  if (fs::exists(exp / "files")) {
    for (const auto& e : fs::directory_iterator(exp / "files")) {
      want_files.insert(e.path().filename().string());
    }
  }
  for (const auto& name : want_files) {
    auto it = made.find(name);
    if (it == made.end()) {
      ADD_FAILURE() << name << " was not written";
      continue;
    }
    const std::string want = slurp(exp / "files" / name);
    EXPECT_TRUE(want == it->second) << name << ": " << first_difference(want, it->second);
  }
  for (const auto& [name, bytes] : made) {
    EXPECT_TRUE(want_files.count(name) == 1) << name << " was written but is not expected";
  }
  // Files that existed before the run are never changed by it, and links stay links.
  if (fs::exists(dir / "before")) {
    for (const auto& e : fs::directory_iterator(dir / "before")) {
      const fs::path after = work / e.path().filename();
      if (e.is_symlink()) {
        std::error_code ec;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(after, ec)) &&
                    fs::read_symlink(after, ec) == fs::read_symlink(e.path()))
            << e.path().filename() << " is no longer the same symbolic link";
        continue;
      }
      if (!e.is_regular_file()) continue;
      EXPECT_TRUE(slurp(e.path()) == slurp(after))
          << e.path().filename() << " was changed by the run";
    }
  }
  if (fs::exists(dir / "outside")) {
    for (const auto& e : fs::directory_iterator(dir / "outside")) {
      EXPECT_TRUE(slurp(e.path()) == slurp(work.parent_path() / e.path().filename()))
          << "outside/" << e.path().filename().string() << " was changed by the run";
    }
  }
}

// --batch with no keyboard input at all gives, byte for byte, the console, the error stream,
// the status and the files of the same run fed endless empty lines (yes ''). Cases that set
// up a fault of the process with a prefix are left out: they are about that fault.
class BatchCases : public ::testing::TestWithParam<std::string> {};

TEST_P(BatchCases, RunIsTheRunFedEmptyLines) {
  const fs::path dir = fs::path(CORVANE_CASES) / GetParam();
  const std::string empty_lines(1000, '\n'), nothing;
  TempDir fed_tmp, batch_tmp;
  std::set<std::string> given;
  const fs::path fed_work = set_up(dir, fed_tmp, given);
  const fs::path batch_work = set_up(dir, batch_tmp, given);
  const ExeResult fed = run_case(dir, fed_work, {}, &empty_lines);
  const ExeResult batch = run_case(dir, batch_work, {"--batch"}, &nothing);
  EXPECT_EQ(fed.status, batch.status) << batch.err;
  EXPECT_TRUE(fed.out == batch.out) << "console: " << first_difference(fed.out, batch.out);
  EXPECT_EQ(fed.err, batch.err);
  EXPECT_TRUE(made_files(fed_work, given) == made_files(batch_work, given));
  // The run got as far as the model allows, not to the end of a keyboard it never had.
  EXPECT_EQ(std::string::npos, batch.err.find("unit 5")) << batch.err;
}

// With --results every case gives the same console, the same files and the same exit status
// as without it, and besides them the four results files, for a complete run and for a
// stopped one alike; their status says which (a complete run with values that are not finite
// exits with status 1 too, and its file says so). The error stream may hold, besides the case's
// own lines, the warning of results that miss their checks; a run whose folder takes no file
// at all cannot write them either, which is one fatal line more and status 2.
class ResultsCases : public ::testing::TestWithParam<std::string> {};

// Whether the error stream says the run stopped at one of its output files.
bool stopped_at_an_output_file(const std::string& err) {
  for (const char* file : {"the report file", "the initial configuration file",
                           "the deformed configuration file", "the deflection table"}) {
    for (const char* how : {" cannot be created", " cannot be reopened", " cannot be written"}) {
      if (err.find(std::string("corvane: stopped: ") + file + how) != std::string::npos) {
        return true;
      }
    }
  }
  return false;
}

TEST_P(ResultsCases, SpecifiedOutputsAreTheSameBytes) {
  if (std::getenv("CORVANE_REGENERATE") != nullptr) GTEST_SKIP() << "regenerating";
  const fs::path dir = fs::path(CORVANE_CASES) / GetParam();
  TempDir tmp;
  std::set<std::string> given;
  const fs::path work = set_up(dir, tmp, given);
  const ExeResult o = run_case(dir, work, {"--results"});
  std::error_code perm_ec;
  fs::permissions(work, fs::perms::owner_all, fs::perm_options::add, perm_ec);
  if (o.status == 77 && fs::exists(dir / "prefix.txt")) GTEST_SKIP() << o.err;

  const fs::path exp = dir / "expected";
  std::map<std::string, std::string> made = made_files(work, given);
  // The tables of further load states and envelopes come only with an input that has them.
  const char* const results[] = {"corvane_res.json", "corvane_res_nodes.csv",
                                 "corvane_res_members.csv", "corvane_res_stations.csv",
                                 "corvane_res_state_nodes.csv", "corvane_res_state_members.csv",
                                 "corvane_res_envelope_nodes.csv", "corvane_res_envelope_members.csv",
                                 "corvane_res_envelope_stations.csv"};
  int written = 0;
  for (const char* name : results) written += static_cast<int>(made.erase(name));
  std::map<std::string, std::string> want_files;
  if (fs::exists(exp / "files")) {
    for (const auto& e : fs::directory_iterator(exp / "files")) {
      want_files[e.path().filename().string()] = slurp(e.path());
    }
  }
  EXPECT_TRUE(want_files == made) << "the specified files differ";
  EXPECT_TRUE(slurp(exp / "console.txt") == o.out)
      << "console: " << first_difference(slurp(exp / "console.txt"), o.out);

  std::string err, fatal;
  for (std::size_t p = 0; p < o.err.size();) {
    const std::size_t e = o.err.find('\n', p);
    const std::string line = o.err.substr(p, e == std::string::npos ? e : e + 1 - p);
    p = e == std::string::npos ? o.err.size() : e + 1;
    if (line.rfind("corvane: warning: the results miss their checks", 0) == 0) continue;
    if (line.find(" the results file ") != std::string::npos) fatal = line;
    else err += line;
  }
  const std::string want_err = slurp(exp / "stderr.txt");
  EXPECT_TRUE(want_err == err) << "stderr: " << first_difference(want_err, err);
  const int want_status = fs::exists(exp / "status") ? std::stoi(slurp(exp / "status")) : 0;
  if (want_status == 2) {
    EXPECT_EQ(2, o.status);
    EXPECT_EQ(0, written) << "a fatal run wrote results files";
  } else if (!fatal.empty()) {
    EXPECT_EQ(2, o.status) << fatal;
    EXPECT_EQ(0, written);
  } else if (!made.count("corvane_out.txt") || stopped_at_an_output_file(err)) {
    // Results belong beside the report the run made: a run that made none (stopped before
    // its first block, or its report in the way), or that stopped because one of its output
    // files was in the way or could not be written, writes no results either.
    EXPECT_EQ(want_status, o.status) << o.err;
    EXPECT_EQ(0, written) << "results without a report of their own run";
  } else {
    EXPECT_EQ(want_status, o.status) << o.err;
    const std::string json = slurp(work / "corvane_res.json");
    // Four files, and five more for an input with further load states.
    ASSERT_EQ(json.find("\"load_states\"") != std::string::npos ? 9 : 4, written);
    // Status 1 is a stop, or a complete analysis whose values are not all finite.
    const bool complete = json.find("\"status\":\"complete\"") != std::string::npos;
    if (want_status == 0) EXPECT_TRUE(complete);
    else EXPECT_TRUE(!complete || json.find("\"finite\":false") != std::string::npos);
  }
  // Nothing else is left behind, not even a temporary file.
  for (const auto& e : fs::directory_iterator(work)) {
    const std::string name = e.path().filename().string();
    EXPECT_EQ(std::string::npos, name.find(".json.")) << name;
    EXPECT_EQ(std::string::npos, name.find(".csv.")) << name;
  }
}

// With --reorder every case ends as it does without it: the same exit status, the same
// files, a stop of the same kind at the same place, and results that agree to roundoff (the
// order of the sums differs, so the bits may not). A case that lists SYSK (IPSYSK) runs in
// the order of its numbering, every byte as without --reorder, after a note that says so.
// Cases that set up a fault of the process are left out: they are about that fault.
class ReorderCases : public ::testing::TestWithParam<std::string> {};

TEST_P(ReorderCases, RunAgreesWithTheOrderOfTheNumbering) {
  if (std::getenv("CORVANE_REGENERATE") != nullptr) GTEST_SKIP() << "regenerating";
  const fs::path dir = fs::path(CORVANE_CASES) / GetParam();
  TempDir natural_tmp, reordered_tmp;
  std::set<std::string> given;
  const fs::path natural_work = set_up(dir, natural_tmp, given);
  const fs::path reordered_work = set_up(dir, reordered_tmp, given);
  const std::string keyboard(1000, '\n');
  const ExeResult natural = run_case(dir, natural_work, {"--results"}, &keyboard);
  const ExeResult reordered = run_case(dir, reordered_work, {"--results", "--reorder"}, &keyboard);
  const std::map<std::string, std::string> natural_files = made_files(natural_work, given);
  const std::map<std::string, std::string> reordered_files = made_files(reordered_work, given);

  const std::string note = "corvane: note: IPSYSK = 1 lists SYSK and its factors in the order "
                           "of the equations: the run leaves --reorder out\n";
  if (std::regex_search(slurp(dir / "corvane_inp.txt"), std::regex("\n *IPSYSK *= *1"))) {
    EXPECT_EQ(natural.status, reordered.status);
    EXPECT_EQ(note + natural.err, reordered.err);
    EXPECT_TRUE(natural.out == reordered.out);
    EXPECT_TRUE(natural_files == reordered_files);
    return;
  }
  EXPECT_EQ(natural.status, reordered.status) << reordered.err;
  // The same lines on standard error; a stop names the same place.
  EXPECT_EQ(natural.err, reordered.err);
  std::set<std::string> natural_names, reordered_names;
  for (const auto& [name, bytes] : natural_files) natural_names.insert(name);
  for (const auto& [name, bytes] : reordered_files) reordered_names.insert(name);
  ASSERT_EQ(natural_names, reordered_names);
  if (natural_files.count("corvane_res_nodes.csv") == 0) return;
  std::string where;
  EXPECT_LE(worst_difference(
                csv_columns(natural_files.at("corvane_res_nodes.csv"), {"ux", "uy", "rz"}),
                csv_columns(reordered_files.at("corvane_res_nodes.csv"), {"ux", "uy", "rz"}),
                displacement_groups(), where),
            1e-12)
      << where;
  EXPECT_LE(worst_difference(csv_columns(natural_files.at("corvane_res_members.csv"),
                                         {"global_", "local_"}),
                             csv_columns(reordered_files.at("corvane_res_members.csv"),
                                         {"global_", "local_"}),
                             end_force_groups(), where),
            1e-12)
      << where;
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string n = info.param;
  for (char& c : n) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return n;
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Cases, ::testing::ValuesIn(case_names()), test_name);
INSTANTIATE_TEST_SUITE_P(EndToEnd, BatchCases, ::testing::ValuesIn(case_names(true)), test_name);
INSTANTIATE_TEST_SUITE_P(EndToEnd, ResultsCases, ::testing::ValuesIn(case_names()), test_name);
INSTANTIATE_TEST_SUITE_P(EndToEnd, ReorderCases, ::testing::ValuesIn(case_names(true)), test_name);
// With no case folder the suites above have no instance, which GoogleTest reports as a
// failing test of its own; the test below says why.
TEST(EndToEnd, TheCaseFolderIsThereAndHoldsCases) {
  // The cases are found when the tests are listed: a folder that cannot be read (renamed,
  // moved, not checked out) would otherwise take every case out of the run without a failure.
  ASSERT_TRUE(fs::is_directory(CORVANE_CASES)) << CORVANE_CASES << " is not a folder";
  EXPECT_FALSE(case_names().empty())
      << CORVANE_CASES << " holds no case (a folder with expected/)";
}

}  // namespace
}  // namespace corvane::testing

// The command-line table: what each argument list gives, what is refused and why, and the
// usage and help texts that are made from the same table.
#include "main/options.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace corvane {
namespace {

// Feeds argument lists to parse_options and compares the Options it fills, or the error text it
// leaves, with rows written out by hand. The tests are table-driven: each row gets its own Options
// and error string, so nothing set by one list can leak into the next. Accepted lists are checked
// field by field, refused ones by their exact message. The last test pins the usage line and the
// layout of the help text, so a new or renamed option has to be entered there too.
struct Accepted {
  std::vector<std::string_view> args;
  bool help, version, batch;
  std::string folder;
  bool check = false;
};

TEST(Options, AcceptedArgumentLists) {
  // The values after the list are help, version, batch and folder; check may be left out and is
  // then false. Folders join with exactly one slash: "a" then "b/" gives "a/b/", and "a/" then "b"
  // gives "a/b".
  const Accepted cases[] = {
      {{}, false, false, false, ""},
      {{"-h"}, true, false, false, ""},
      {{"--help"}, true, false, false, ""},
      {{"--version"}, false, true, false, ""},
      {{"--batch"}, false, false, true, ""},
      {{"--batch", "--batch"}, false, false, true, ""},
      {{"--help", "--version"}, true, true, false, ""},
      {{"-C", "run"}, false, false, false, "run"},
      {{"-Crun"}, false, false, false, "run"},
      {{"--directory=run"}, false, false, false, "run"},
      {{"--directory", "/tmp/x"}, false, false, false, "/tmp/x"},
      // Like make -C: a relative folder is taken within the one before, an absolute one
      // replaces it.
      {{"-C", "a", "-C", "b/"}, false, false, false, "a/b/"},
      {{"-C", "a/", "-C", "b"}, false, false, false, "a/b"},
      {{"-C", "a", "-C", "/abs"}, false, false, false, "/abs"},
      {{"--batch", "-C", "-h"}, false, false, true, "-h"},  // a value is taken as it stands
      {{"--check", "-C", "run"}, false, false, false, "run", true},
  };
  // ASSERT_TRUE ends the whole test at the first refused list, since its fields would mean
  // nothing; a wrong field only fails its own check and the loop goes on.
  for (const Accepted& c : cases) {
    Options o;
    std::string error;
    std::string shown;
    // The arguments are joined for the failure message, which otherwise would not tell which row
    // failed.
    for (auto a : c.args) shown += std::string(a) + " ";
    ASSERT_TRUE(parse_options(c.args, o, error)) << shown << error;
    EXPECT_EQ(c.help, o.help) << shown;
    EXPECT_EQ(c.version, o.version) << shown;
    EXPECT_EQ(c.batch, o.batch) << shown;
    EXPECT_EQ(c.folder, o.folder) << shown;
    EXPECT_EQ(c.check, o.check) << shown;
  }
}

TEST(Options, RefusedArgumentListsSayWhy) {
  // A flag given a value, as in --batch=1, counts as an unknown option and is quoted whole. Short
  // flags do not combine, so -hv is unknown too. A missing value and an empty one have different
  // messages, and both name the option in the spelling that was typed.
  const std::pair<std::vector<std::string_view>, std::string> cases[] = {
      {{""}, "unknown option ''"},
      {{"-"}, "unknown option '-'"},
      {{"corvane_inp.txt"}, "unknown option 'corvane_inp.txt'"},
      {{"--versions"}, "unknown option '--versions'"},
      {{"--batch=1"}, "unknown option '--batch=1'"},
      {{"--reorder=1"}, "unknown option '--reorder=1'"},
      {{"--replace=1"}, "unknown option '--replace=1'"},
      {{"-hv"}, "unknown option '-hv'"},
      {{"-H"}, "unknown option '-H'"},
      {{"--batch", "-x"}, "unknown option '-x'"},
      {{"-C"}, "option '-C' needs a value DIR"},
      {{"--batch", "--directory"}, "option '--directory' needs a value DIR"},
      {{"-C", ""}, "option '-C' refuses the value '': it takes a folder name"},
      {{"--directory="}, "option '--directory' refuses the value '': it takes a folder name"},
  };
  for (const auto& [args, why] : cases) {
    Options o;
    std::string error;
    EXPECT_FALSE(parse_options(args, o, error)) << why;
    EXPECT_EQ(why, error);
  }
}

TEST(Options, ResultsAndTheirStations) {
  // Without --stations the count stays 11, whether or not results are asked for.
  const std::tuple<std::vector<std::string_view>, bool, int> accepted[] = {
      {{}, false, 11},
      {{"--results"}, true, 11},
      {{"--stations", "21"}, true, 21},  // stations ask for the results files too
      {{"--stations=100000"}, true, 100000},
      {{"--results", "--stations", "11", "--batch"}, true, 11},
  };
  for (const auto& [args, results, stations] : accepted) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse_options(args, o, error)) << error;
    EXPECT_EQ(results, o.results);
    EXPECT_EQ(stations, o.stations);
  }
  // The limits belong to the range: 11 and 100000 are accepted above, 10 and 100001 refused below.
  // The written form counts as well: 2e2 and 0000000021 are refused though their values, 200 and
  // 21, lie within it.
  const std::string kStationRange = ": it takes a whole number from 11 to 100000";
  const std::pair<std::vector<std::string_view>, std::string> refused[] = {
      {{"--stations", "10"}, "option '--stations' refuses the value '10'" + kStationRange},
      {{"--stations", "100001"}, "option '--stations' refuses the value '100001'" + kStationRange},
      {{"--stations", "-20"}, "option '--stations' refuses the value '-20'" + kStationRange},
      {{"--stations", "2e2"}, "option '--stations' refuses the value '2e2'" + kStationRange},
      {{"--stations", "0000000021"}, "option '--stations' refuses the value '0000000021'" + kStationRange},
      {{"--stations"}, "option '--stations' needs a value N"},
      {{"--results=1"}, "unknown option '--results=1'"},
  };
  for (const auto& [args, why] : refused) {
    Options o;
    std::string error;
    EXPECT_FALSE(parse_options(args, o, error)) << why;
    EXPECT_EQ(why, error);
  }
}

TEST(Options, UsageAndHelpNameEveryOption) {
  EXPECT_EQ(
      "usage: corvane [-h | --help] [--version] [--batch] [--check] [-C DIR] [--results]"
      " [--replace] [--reorder] [--stations N] [--all-states]",
      usage_line());
  const std::string help = help_text();
  // Searching backwards from position 0 can match only at the start, so this demands that the help
  // begin with the usage line.
  EXPECT_EQ(0u, help.rfind(usage_line() + "\n", 0));
  // Each entry starts a line and is padded to 18 characters, which fixes the column where the
  // descriptions begin; a longer option name would move it and change every string here.
  for (const char* line : {"\n  -h, --help      ", "\n  --version       ", "\n  --batch         ",
                           "\n  --check         ", "\n  -C DIR          ", "\n  --results       ",
                           "\n  --replace       ", "\n  --reorder       ",
                           "\n  --stations N    ", "\n  --all-states    "}) {
    EXPECT_NE(std::string::npos, help.find(line)) << line;
  }
  EXPECT_EQ('\n', help.back());
}

}  // namespace
}  // namespace corvane

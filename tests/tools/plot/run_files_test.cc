// The files of one run: the results file records what the report, the CG files and the table
// of its run hold, and corvane-plot refuses wire frames of another run beside it and warns
// when its diagrams or page are drawn beside them; files byte for byte alike are one run's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "io/file_digest.h"
#include "run_executable.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

// A clamped beam with both CG files and the table; `scgdef` changes the deformed picture
// (and the report's echo) and nothing else.
std::string beam(const char* scgdef, const char* cg = "1") {
  std::string t = "(MEMO)\nclamped beam\nEND\n(SYSTEM)\nELE_LIB = B2D_LIN\nMENTS = 1\nNODES = 2\n";
  t += "NSECTS = 1\n";
  for (const char* key : {"ICGINI = ", "ICGDEF = ", "ICGXLS = "}) {
    t += key;
    t += cg;
    t += '\n';
  }
  t += "SCGDEF = ";
  t += scgdef;
  t += "\nEND\n(NODE)\nNODE= 1 : 0.0 0.0\nNODE= 2 : 4.0 0.0\nEND\n(ELE)\nELE= 1 : 1 2 : 1\nEND\n";
  t += "(SECTYP)\nTYP= 1 : 1000.0 100.0\nEND\n(DOF)\nNODE= 1 : 000\nNODE= 2 : 111\nEND\n";
  t += "(LOAD)\nNODE= 2 : 2 : -1.0\nEND\n(QUIT)\n";
  return t;
}

// Runs corvane in `dir` on `input` with `args`; the run must succeed.
void run_corvane(const TempDir& dir, const std::string& input, std::vector<std::string> args) {
  write_file(dir.file("corvane_inp.txt"), input);
  args.insert(args.begin(), "--batch");
  const ExeResult r = run_executable(CORVANE_EXE, args, dir.path());
  ASSERT_EQ(0, r.status) << r.err;
}

TEST(RunFiles, TheDigestIsFnv1a64OfTheBytes) {
  // The published FNV-1a 64-bit values of "", "a" and "foobar".
  TempDir dir;
  const std::pair<const char*, std::uint64_t> known[] = {
      {"", 0xcbf29ce484222325ULL}, {"a", 0xaf63dc4c8601ec8cULL}, {"foobar", 0x85944171f73967e8ULL}};
  for (const auto& [text, digest] : known) {
    dir.write("f", text);
    const std::optional<FileDigest> d = digest_file(dir.file("f"));
    ASSERT_TRUE(d.has_value()) << text;
    EXPECT_EQ(digest, d->fnv1a) << text;
    EXPECT_EQ(std::string(text).size(), d->bytes);
  }
  EXPECT_EQ("af63dc4c8601ec8c", (FileDigest{1, 0xaf63dc4c8601ec8cULL}.hex()));
  EXPECT_EQ("000000000000000f", (FileDigest{1, 15}.hex()));
  fs::create_symlink("f", dir.file("link"));
  EXPECT_FALSE(digest_file(dir.file("link")).has_value());  // a link is no file of the run
  EXPECT_FALSE(digest_file(dir.file("none")).has_value());
}

TEST(RunFiles, TheResultsFileRecordsWhatItsRunWrote) {
  TempDir dir;
  run_corvane(dir, beam("10.0"), {"--results"});
  const std::string json = dir.read("corvane_res.json");
  for (const char* name : {"corvane_out.txt", "corvane_ini.dat", "corvane_def.dat", "corvane_xls.xls"}) {
    const std::optional<FileDigest> d = digest_file(dir.file(name));
    ASSERT_TRUE(d.has_value()) << name;
    std::string entry = "\"";
    entry += name;
    entry += "\":{\"bytes\":";
    entry += std::to_string(d->bytes);
    entry += ",\"fnv1a64\":\"";
    entry += d->hex();
    entry += "\"}";
    EXPECT_NE(std::string::npos, json.find(entry)) << name;
  }
  // A run that writes no CG file records none.
  TempDir bare;
  run_corvane(bare, beam("10.0", "0"), {"--results"});
  EXPECT_NE(std::string::npos, bare.read("corvane_res.json")
                                   .find("\"corvane_ini.dat\":null,\"corvane_def.dat\":null,"
                                         "\"corvane_xls.xls\":null}"));
}

TEST(RunFiles, PlotRefusesWireFramesOfAnotherRunAndWarnsBesideItsDiagrams) {
  TempDir dir;
  run_corvane(dir, beam("10.0"), {"--results"});
  // The report and the files of the first run removed by hand, the results left: a second
  // run of a changed model writes its own files beside the first run's results.
  for (const char* name : {"corvane_out.txt", "corvane_ini.dat", "corvane_def.dat", "corvane_xls.xls"}) {
    fs::remove(dir.file(name));
  }
  run_corvane(dir, beam("20.0"), {});
  const ExeResult plot = run_executable(CORVANE_PLOT_EXE, {}, dir.path());
  EXPECT_EQ(1, plot.status);
  EXPECT_EQ("corvane-plot: the files of the current folder are not of one run: corvane_def.dat "
            "is another run's (it is not the file the run of corvane_res.json wrote); run "
            "corvane again in an empty folder, or with --replace\n",
            plot.err);
  EXPECT_FALSE(fs::exists(dir.file("corvane_plot.svg")));
  const ExeResult diagram = run_executable(CORVANE_PLOT_EXE, {"--diagram", "M"}, dir.path());
  EXPECT_EQ(0, diagram.status);
  EXPECT_EQ("corvane-plot: warning: corvane_def.dat is another run's (it is not the file the run "
            "of corvane_res.json wrote): the folder holds files of more than one run; what was "
            "drawn is the run of corvane_res.json\n",
            diagram.err);
  // --replace leaves the folder with one run's files: the picture is drawn again.
  run_corvane(dir, beam("20.0"), {"--replace", "--results"});
  const ExeResult after = run_executable(CORVANE_PLOT_EXE, {}, dir.path());
  EXPECT_EQ(0, after.status) << after.err;
  EXPECT_EQ("", after.err);
}

TEST(RunFiles, FilesOfARunThatWroteNoneAreAnotherRunsAndFilesAlikeAreOneRuns) {
  TempDir dir, twin;
  run_corvane(dir, beam("10.0", "0"), {"--results"});
  run_corvane(twin, beam("10.0"), {});
  fs::copy_file(twin.file("corvane_ini.dat"), dir.file("corvane_ini.dat"));
  const ExeResult plot = run_executable(CORVANE_PLOT_EXE, {}, dir.path());
  EXPECT_EQ(1, plot.status);
  EXPECT_EQ("corvane-plot: the files of the current folder are not of one run: corvane_ini.dat "
            "is another run's (the run of corvane_res.json wrote none); run corvane again in an "
            "empty folder, or with --replace\n",
            plot.err);

  // A second run of the same model writes the same bytes: its files beside the first run's
  // results are that run's files as well.
  TempDir first, second;
  run_corvane(first, beam("10.0"), {"--results"});
  run_corvane(second, beam("10.0"), {});
  for (const char* name : {"corvane_out.txt", "corvane_ini.dat", "corvane_def.dat"}) {
    fs::copy_file(second.file(name), first.file(name), fs::copy_options::overwrite_existing);
  }
  const ExeResult alike = run_executable(CORVANE_PLOT_EXE, {}, first.path());
  EXPECT_EQ(0, alike.status) << alike.err;
  EXPECT_EQ("", alike.err);
}

}  // namespace
}  // namespace corvane::testing

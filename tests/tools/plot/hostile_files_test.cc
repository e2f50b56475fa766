// corvane-plot in a hostile folder: a FIFO or a device in place of every file it reads, numbers
// far beyond the file's counts, memory that runs out, a full disk, and a name taken while the
// files of one call are written. Each ends with its reason and nothing under a final name.
#include "plot/folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "plot_fixture.h"
#include "run_executable.h"
#include "test_support.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CORVANE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CORVANE_SANITIZED 1
#endif
#endif

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

std::string beam_results() {
  return read_file(std::string(CORVANE_PLOT_FIXTURES) + "/simple_beam_res.json");
}

/// Far below what a read without end or a table sized by a wild number takes (gigabytes),
/// above what the program needs under the sanitizers (some 120 MB).
constexpr long kSmallKib = 256 * 1024;

/// Runs the program in its folder, ended after 10 s should it wait (status 124).
const char* const kBounded = "cd \"$0\" && exec timeout 10 \"$@\"";

TEST(PlotHostileFiles, AFifoOrADeviceInPlaceOfEveryFileItReads) {
  struct Case {
    const char* name;               // the file put in place
    std::vector<std::string> args;  // the call that reads it
    std::vector<const char*> with;  // the plain files beside it that make the call read it
  };
  const std::vector<Case> cases = {
      {"corvane_ini.dat", {}, {}},
      {"corvane_def.dat", {}, {"corvane_ini.dat"}},
      {"corvane_out.txt", {}, {"corvane_ini.dat", "corvane_def.dat"}},
      {"corvane_inp.txt", {}, {"corvane_ini.dat", "corvane_def.dat"}},
      {"corvane_res.json", {"--html"}, {}},
      {"corvane_res.json", {"--diagram", "M"}, {}},
      {"corvane_res.json", {}, {"corvane_ini.dat"}},  // read to tell whether it is of one run
      {"corvane_res_state_stations.csv", {"--diagram", "M", "--case", "1"}, {"corvane_res.json"}},
  };
  for (const Case& c : cases) {
    for (const char* kind : {"a FIFO", "a device"}) {
      SCOPED_TRACE(std::string(c.name) + " as " + kind);
      TempDir dir;
      for (const char* w : c.with) {
        const std::string n = w;
        dir.write(w, n == "corvane_ini.dat"    ? cg_text(kPortalNodes, kPortalMembers)
                     : n == "corvane_res.json" ? beam_results()
                                               : beam_def(kPortalNodes, kPortalMembers, 4));
      }
      if (std::string(kind) == "a FIFO") {
        ASSERT_EQ(0, ::mkfifo(dir.file(c.name).c_str(), 0644));
      } else {
        fs::create_symlink("/dev/zero", dir.file(c.name));  // never ends
      }
      const std::vector<std::string> before = names_in(dir.path());
      const ExeResult r = run_executable(CORVANE_PLOT_EXE, c.args, dir.path(), "", "", kBounded);
      EXPECT_EQ(1, r.status);
      EXPECT_EQ("corvane-plot: cannot read " + std::string(c.name) + ": it is " + kind +
                    ", not a plain file\n",
                r.err);
      EXPECT_EQ(before, names_in(dir.path())) << "nothing written";
      EXPECT_LT(r.max_rss_kib, kSmallKib);
    }
  }
}

TEST(PlotHostileFiles, ANodeNumberFarBeyondTheCountIsRefusedAtOnce) {
  // A small file whose one element names a node number far beyond the model's two: refused
  // with its line before any table is sized by it.
  for (const char* node : {"2000000000", "200000000"}) {
    TempDir dir;
    std::string text = beam_results();
    // The element's "nodes": [1, 2], one number a line.
    const std::size_t at = text.find("    2\n   ]", text.find("\"element\": 1"));
    ASSERT_NE(std::string::npos, at);
    text.replace(at, 5, std::string("    ") + node);
    dir.write("corvane_res.json", text);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--html"}, {"--diagram", "M"}}) {
      const ExeResult r = run_executable(CORVANE_PLOT_EXE, args, dir.path());
      EXPECT_EQ(1, r.status) << node;
      EXPECT_NE(std::string::npos,
                r.err.find(std::string(": node ") + node + " is beyond the model's 2 nodes\n"))
          << r.err;
      EXPECT_LT(r.seconds, 5.0);
      EXPECT_LT(r.max_rss_kib, kSmallKib);
    }
  }
}

TEST(PlotHostileFiles, AnEquationNumberFarBeyondTheOthersCostsNothing) {
  // The element form lets an element end carry any equation number up to the count, and a
  // typo makes it large: the load on that equation is drawn at the end that carries it
  // without a table as long as the number (2.25 s and 1.5 GB at 199999999 before).
  std::string text = beam_results();
  auto replace = [&](const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(std::string::npos, at) << from;
    text.replace(at, from.size(), to);
  };
  replace("\"equations\": 3", "\"equations\": 200000000");
  replace("\"section_type\": 1,",
          "\"section_type\": 1, \"equations\": [0, 0, 1, 2, 0, 199999999],");
  replace("\"nodal_loads\": []",
          "\"nodal_loads\": [{\"node\": null, \"slot\": null, \"equation\": 199999999, "
          "\"value\": 2.5}]");
  TempDir dir;
  dir.write("corvane_res.json", text);
  const ExeResult r = run_executable(CORVANE_PLOT_EXE, {"--diagram", "M"}, dir.path());
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_LT(r.seconds, 5.0);
  EXPECT_LT(r.max_rss_kib, kSmallKib);
  EXPECT_NE(
      std::string::npos,
      dir.read("corvane_plot_M.svg").find("class=\"nodal-load\" data-node=\"2\" data-slot=\"3\""));
}

TEST(PlotHostileFiles, NumbersAtTheEndsOfTheRangeOfADoubleDrawFinitePictures) {
  // Finite numbers whose extent a double still holds, the largest and the smallest (denormal)
  // ones among them: every picture and the page are drawn, and no coordinate, scale or size
  // in them is NaN or infinite (which would print as "nan" or "inf").
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;  // every match, replaced
  };
  const std::vector<Case> cases = {
      {"a model 1e-320 long", {{"(\"node\": 2,\\s*\"x\": )6.0", "$011e-320"},
                               {"\"length\": 6.0", "\"length\": 1e-320"},
                               {"\"x\": [0-9.]+,(\\s*\"N\")", "\"x\": 0.0,$1"},
                               {"(\"at_m[a-z]+\"): [0-9.]+", "$1: 0.0"}}},
      {"a model 1.6e308 long", {{"(\"node\": 1,\\s*\"x\": )0.0", "$01-8e307"},
                                {"(\"node\": 2,\\s*\"x\": )6.0", "$018e307"},
                                {"\"length\": 6.0", "\"length\": 1.6e308"}}},
      {"moments of 5e-324", {{"\"M\": -?[0-9.e+-]+", "\"M\": 5e-324"}}},
      {"moments of 1.7e308", {{"\"M\": -?[0-9.e+-]+", "\"M\": 1.7e308"}}},
      {"a deflection of 1e308", {{"\"uy\": 0.0", "\"uy\": 1e308"}}},
      {"a deflection of 5e-324", {{"\"uy\": 0.0", "\"uy\": 5e-324"}}},
      {"loads of -1.7e308", {{"-10.0", "-1.7e308"}}},
      {"loads of -5e-324", {{"-10.0", "-5e-324"}}},
  };
  const std::regex not_finite("[-+ ,\"(=:](nan|inf)\\b");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = beam_results();
    for (const auto& [from, to] : c.edits) {
      const std::string before = text;
      text = std::regex_replace(text, std::regex(from), to);
      ASSERT_NE(before, text) << from;
    }
    TempDir dir;
    dir.write("corvane_res.json", text);
    const ExeResult r = run_executable(
        CORVANE_PLOT_EXE, {"--diagram", "M", "--diagram", "V", "--diagram", "N", "--html"},
        dir.path());
    ASSERT_EQ(0, r.status) << r.err;
    for (const char* name :
         {"corvane_plot_M.svg", "corvane_plot_V.svg", "corvane_plot_N.svg", "corvane_res.html"}) {
      std::string doc = dir.read(name);
      doc = doc.substr(0, doc.rfind("<script>\r\n"));  // the page's own code has -Infinity
      std::smatch m;
      EXPECT_FALSE(std::regex_search(doc, m, not_finite))
          << name << ": ..."
          << doc.substr(static_cast<std::size_t>(std::max<long>(0, m.position() - 60)), 80);
    }
  }
}

TEST(PlotHostileFiles, MemoryThatRunsOutIsAMessageWithStatusOne) {
#ifdef CORVANE_SANITIZED
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit under a limit of the address space";
#else
  // A results file of 64 MB (a hole: it takes no disk) under an address space of 24 MB.
  TempDir dir;
  write_file(dir.file("corvane_res.json"), "");
  fs::resize_file(dir.file("corvane_res.json"), 64u << 20);
  const ExeResult r = run_executable(CORVANE_PLOT_EXE, {"--html"}, dir.path(), "", "",
                                     "cd \"$0\" && ulimit -v 24000 && exec \"$@\"");
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("corvane-plot: not enough memory to read and draw the files of this run\n", r.err);
  EXPECT_FALSE(dir.exists("corvane_res.html"));
  // With the memory it needs, the same file is read and refused for what it holds.
  const ExeResult enough = run_executable(CORVANE_PLOT_EXE, {"--html"}, dir.path());
  EXPECT_EQ(1, enough.status);
  EXPECT_EQ("corvane-plot: corvane_res.json, line 1: an object expected\n", enough.err);
#endif
}

TEST(PlotHostileFiles, AFullDiskLeavesNoneOfTheCallsFilesAndNamesTheError) {
  // The folder is a small file system of its own (a tmpfs in a mount namespace, gone with the
  // run) with room for the results file and the diagram but not for the page: the page's
  // write fails, and the diagram, complete by then, is taken back with it.
  TempDir sizes;
  sizes.write("corvane_res.json", beam_results());
  const ExeResult full_size =
      run_executable(CORVANE_PLOT_EXE, {"--diagram", "M", "--html"}, sizes.path());
  ASSERT_EQ(0, full_size.status) << full_size.err;
  auto pages = [&](const char* name) { return (sizes.read(name).size() + 4095) / 4096; };
  const std::size_t kib =
      4 * (pages("corvane_res.json") + pages("corvane_plot_M.svg") + pages("corvane_res.html") / 2);
  ASSERT_GE(pages("corvane_res.html"), 4u);

  TempDir dir;
  dir.write("corvane_res.json", beam_results());
  fs::create_directory(dir.file("run"));
  const std::string script =
      "cd \"$0\" && exec unshare -m sh -c '"
      "mount -t tmpfs -o size=" + std::to_string(kib) + "k tmpfs \"$PWD\" 2>/dev/null || exit 77; "
      "cd \"$PWD\" && cp ../corvane_res.json . && \"$0\" \"$@\"; s=$?; ls -A >&2; exit $s' \"$@\"";
  const ExeResult r = run_executable(CORVANE_PLOT_EXE, {"--diagram", "M", "--html"},
                                     dir.file("run"), "", "", script);
  if (r.status == 77) GTEST_SKIP() << "no file system can be mounted here (needs root)";
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("corvane-plot: cannot write corvane_res.html: No space left on device\n"
            "corvane_res.json\n",
            r.err);
  EXPECT_EQ("", r.out);
}

TEST(PlotNewFiles, AllNamedTogetherOrNoneLeft) {
  TempDir dir;
  MemoryPlatform io(dir.path());
  {
    plot::NewFiles files(io);
    files.add("a.svg", "<svg>\nx\n</svg>\n");
    files.add("b.html", "one\ntwo");
    EXPECT_FALSE(dir.exists("a.svg")) << "no name before every file is complete";
    files.commit();
  }
  EXPECT_EQ((std::vector<std::string>{"a.svg", "b.html"}), names_in(dir.path()));
  EXPECT_EQ("<svg>\r\nx\r\n</svg>\r\n", dir.read("a.svg"));  // records end with CR LF
  EXPECT_EQ("one\r\ntwo\r\n", dir.read("b.html"));
  struct stat st {};
  ASSERT_EQ(0, ::stat(dir.file("a.svg").c_str(), &st));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(0644 & ~mask, st.st_mode & 0777);

  // A name taken while the call writes: the files it had named already go again, every
  // temporary goes, and the file in the way is untouched.
  TempDir other;
  MemoryPlatform io2(other.path());
  try {
    plot::NewFiles files(io2);
    files.add("a.svg", "first");
    files.add("b.svg", "second");
    other.write("b.svg", "someone else's");
    files.commit();
    ADD_FAILURE() << "a taken name was given";
  } catch (const plot::PlotError& e) {
    EXPECT_EQ(other.file("b.svg") +
                  " exists already; corvane-plot never overwrites a file without --replace: remove it first",
              e.message);
  }
  EXPECT_EQ((std::vector<std::string>{"b.svg"}), names_in(other.path()));
  EXPECT_EQ("someone else's", other.read("b.svg"));

  // With replace, plain files of the names are swapped out and removed once every name is
  // given; a link found in the place of a later one at the last moment gives every earlier
  // name back to its old file.
  TempDir rep, outside;
  outside.write("target", "the link's target");
  rep.write("a.svg", "old a");
  rep.write("b.svg", "old b");
  MemoryPlatform io4(rep.path());
  {
    plot::NewFiles files(io4, true);
    files.add("a.svg", "new a");
    files.add("c.svg", "new c");
    files.commit();
  }
  EXPECT_EQ((std::vector<std::string>{"a.svg", "b.svg", "c.svg"}), names_in(rep.path()));
  EXPECT_EQ("new a\r\n", rep.read("a.svg"));
  EXPECT_EQ("old b", rep.read("b.svg"));
  try {
    plot::NewFiles files(io4, true);
    files.add("a.svg", "newer a");
    files.add("c.svg", "newer c");
    files.add("b.svg", "new b");
    fs::remove(rep.file("b.svg"));
    fs::create_symlink(outside.file("target"), rep.file("b.svg"));
    files.commit();
    ADD_FAILURE() << "a link was replaced";
  } catch (const plot::PlotError& e) {
    EXPECT_EQ(rep.file("b.svg") + " is a symbolic link, not a plain file; --replace replaces "
                                  "only plain files: remove it first",
              e.message);
  }
  EXPECT_EQ((std::vector<std::string>{"a.svg", "b.svg", "c.svg"}), names_in(rep.path()));
  EXPECT_EQ("new a\r\n", rep.read("a.svg"));
  EXPECT_EQ("new c\r\n", rep.read("c.svg"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(rep.file("b.svg"))));
  EXPECT_EQ("the link's target", outside.read("target"));

  // A folder that cannot take a new file: nothing is left either.
  TempDir ro;
  fs::create_directory(ro.file("gone"));
  MemoryPlatform io3(ro.file("gone"));
  fs::remove(ro.file("gone"));
  try {
    plot::NewFiles files(io3);
    files.add("a.svg", "x");
    ADD_FAILURE() << "written into a missing folder";
  } catch (const plot::PlotError& e) {
    EXPECT_EQ("cannot create " + ro.file("gone/a.svg") + ": the folder does not exist", e.message);
  }
}

}  // namespace
}  // namespace corvane::testing

// corvane-plot on a results file: the pictures and the page as new files, never one over an
// existing file, the one line that says how to get a results file, a stopped run, and the
// command line.
#include "plot/run_results.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plot/results_file.h"
#include "plot/text.h"
#include "plot_fixture.h"
#include "run_executable.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

// Checks the diagrams and the page drawn from a results file, both in the test's own process
// through plot::run_results and by running the executable. A test fills a temporary folder with a
// results file (the stored beam, JSON written in place, or one corvane has just written), makes
// the call, and compares status, messages and the files left. Status 0 means written, 1 means
// refused for what the folder or the results hold, and 2 means a bad command line or no results
// file. Steps within a test share its folder, so what one step writes or removes decides how the
// next one ends.
std::string beam_text() {
  return read_file(std::string(CORVANE_PLOT_FIXTURES) + "/simple_beam_res.json");
}

TEST(PlotResultsRun, WritesWhatIsAskedAndNeverOverwrites) {
  TempDir dir;
  dir.write("corvane_res.json", beam_text());
  MemoryPlatform io(dir.path());
  // The request holds the list of diagrams and then whether the page is wanted. M, V and the page
  // are asked for here and N is left out, so exactly three files are due.
  plot::Request all{{plot::Diagram::M, plot::Diagram::V}, true};
  ASSERT_EQ(0, plot::run_results(io, all)) << io.errors;
  // The files are reported in the order asked, the page last. Names carry the folder because the
  // platform was made with its path; the executable, run inside the folder, prints bare names.
  EXPECT_EQ("corvane-plot: wrote " + dir.file("corvane_plot_M.svg") + " (M diagram of 1 member)\n" +
                "corvane-plot: wrote " + dir.file("corvane_plot_V.svg") + " (V diagram of 1 member)\n" +
                "corvane-plot: wrote " + dir.file("corvane_res.html") +
                " (results page of 2 nodes and 1 member)\n",
            io.console);
  // Neither the diagram nobody asked for nor the wire frame picture, which is run_plot's file, may
  // appear as a side effect.
  EXPECT_FALSE(dir.exists("corvane_plot_N.svg"));
  EXPECT_FALSE(dir.exists("corvane_plot.svg"));
  EXPECT_EQ("", xml_complaint(dir.read("corvane_plot_M.svg")));
  EXPECT_NE(std::string::npos, dir.read("corvane_res.html").find("</html>\r\n"));
  // The counts of the model, each word in the number of its count.
  EXPECT_NE(std::string::npos,
            dir.read("corvane_res.html")
                .find("model: <b>2</b> nodes, <b>1</b> member, <b>1</b> section type, "
                      "<b>3</b> equations;"));

  // Any of the files there already: nothing at all is written, the others stay as they are.
  std::filesystem::remove(dir.file("corvane_plot_V.svg"));
  // With V removed, one of the three names is free while M and the page are taken. A run that
  // skipped the taken names and wrote the rest would show up as a new V file.
  const std::string page = dir.read("corvane_res.html");
  MemoryPlatform again(dir.path());
  EXPECT_EQ(1, plot::run_results(again, all));
  EXPECT_EQ("corvane-plot: " + dir.file("corvane_plot_M.svg") +
                " exists already; corvane-plot never overwrites a file without --replace: remove it first\n",
            again.errors);
  EXPECT_FALSE(dir.exists("corvane_plot_V.svg"));
  EXPECT_EQ(page, dir.read("corvane_res.html"));
}

// The expected contents come from a second folder filled by the same executable, not from stored
// text, so a change to the drawing does not break this test.
TEST(PlotResultsRun, ReplaceTakesOnlyPlainFilesOfItsOwnNames) {
  // What a first call in a fresh folder writes is what --replace must leave.
  TempDir fresh;
  fresh.write("corvane_res.json", beam_text());
  fresh.write("corvane_ini.dat", cg_text(kPortalNodes, kPortalMembers));
  const std::vector<std::string> args = {"--diagram", "M", "--diagram", "V", "--html"};
  // Two calls are needed: options for diagrams or the page draw from corvane_res.json, while a
  // call without them draws wire frames from corvane_ini.dat.
  ASSERT_EQ(0, run_executable(CORVANE_PLOT_EXE, args, fresh.path()).status);
  ASSERT_EQ(0, run_executable(CORVANE_PLOT_EXE, {}, fresh.path()).status);

  TempDir dir, outside;
  dir.write("corvane_res.json", beam_text());
  dir.write("corvane_ini.dat", cg_text(kPortalNodes, kPortalMembers));
  outside.write("target", "the link's target");
  // Gives six names known contents, such as "old corvane_plot_M.svg", so that a replaced file can
  // be told from an untouched one. Each name is removed first, so it becomes a new plain file
  // whatever stood there before. No call below asks for corvane_plot_N.svg or notes.txt; they are
  // there to show that they survive.
  const auto old_files = [&] {
    for (const char* n : {"corvane_plot_M.svg", "corvane_plot_V.svg", "corvane_res.html",
                          "corvane_plot_N.svg", "corvane_plot.svg", "notes.txt"}) {
      std::filesystem::remove(dir.file(n));
      dir.write(n, std::string("old ") + n);
    }
  };
  std::vector<std::string> with_replace = args;
  with_replace.push_back("--replace");

  // Something other than a plain file under one of the names: refused, nothing changes.
  struct InTheWay {
    const char* kind;
    void (*make)(const std::string& at, const std::string& target);
  };
  const std::vector<InTheWay> refused = {
      {"a symbolic link",
       [](const std::string& at, const std::string& t) { std::filesystem::create_symlink(t, at); }},
      {"a folder",
       [](const std::string& at, const std::string&) { std::filesystem::create_directory(at); }},
      {"a FIFO", [](const std::string& at, const std::string&) { ASSERT_EQ(0, ::mkfifo(at.c_str(), 0644)); }},
  };
  for (const InTheWay& w : refused) {
    old_files();
    // V is the middle one of the three outputs. A run that checked each name only when it came to
    // write it would already have replaced M, so the old text in M shows that all names are
    // checked before the first write.
    std::filesystem::remove(dir.file("corvane_plot_V.svg"));
    w.make(dir.file("corvane_plot_V.svg"), outside.file("target"));
    // Taken once the obstacle is in place, so an equal list afterwards means that it was not
    // removed and no temporary file was left. The list holds names only, which is why contents are
    // compared separately.
    const std::vector<std::string> before = names_in(dir.path());
    const ExeResult r = run_executable(CORVANE_PLOT_EXE, with_replace, dir.path());
    EXPECT_EQ(1, r.status) << w.kind;
    EXPECT_EQ(std::string("corvane-plot: corvane_plot_V.svg is ") + w.kind +
                  ", not a plain file; --replace replaces only plain files: remove it first\n",
              r.err);
    EXPECT_EQ(before, names_in(dir.path())) << w.kind;
    EXPECT_EQ("old corvane_plot_M.svg", dir.read("corvane_plot_M.svg")) << w.kind;
    EXPECT_EQ("old corvane_res.html", dir.read("corvane_res.html")) << w.kind;
    EXPECT_EQ("the link's target", outside.read("target")) << w.kind;
    std::filesystem::remove(dir.file("corvane_plot_V.svg"));
  }

  // Plain files of the names: replaced by what a fresh folder gets; nothing else is touched
  // and no temporary file stays.
  old_files();
  // Each file to be written exists already, so replacing them must leave the list of names as it
  // is; a leftover temporary file would add one.
  const std::vector<std::string> before = names_in(dir.path());
  const ExeResult pictures = run_executable(CORVANE_PLOT_EXE, with_replace, dir.path());
  EXPECT_EQ(0, pictures.status) << pictures.err;
  const ExeResult wires = run_executable(CORVANE_PLOT_EXE, {"--replace"}, dir.path());
  EXPECT_EQ(0, wires.status) << wires.err;
  for (const char* n : {"corvane_plot_M.svg", "corvane_plot_V.svg", "corvane_res.html",
                        "corvane_plot.svg"}) {
    // A byte for byte match between two folders holds only while the outputs contain no folder
    // name and no time of writing.
    EXPECT_EQ(fresh.read(n), dir.read(n)) << n;
  }
  // N is a name the program writes too, but --replace covers only the files of the current
  // request.
  EXPECT_EQ("old corvane_plot_N.svg", dir.read("corvane_plot_N.svg"));
  EXPECT_EQ("old notes.txt", dir.read("notes.txt"));
  EXPECT_EQ(beam_text(), dir.read("corvane_res.json"));
  EXPECT_EQ(before, names_in(dir.path()));
  // Without --replace the same call is refused by the first file there.
  const ExeResult plain = run_executable(CORVANE_PLOT_EXE, args, dir.path());
  EXPECT_EQ(1, plain.status);
  EXPECT_EQ("corvane-plot: corvane_plot_M.svg exists already; corvane-plot never overwrites a "
            "file without --replace: remove it first\n",
            plain.err);
}

TEST(PlotResultsRun, NoResultsFileAStoppedRunAndAMalformedFile) {
  TempDir dir;
  MemoryPlatform none(dir.path());
  EXPECT_EQ(2, plot::run_results(none, {{plot::Diagram::M}, false}));
  EXPECT_EQ("corvane-plot: no corvane_res.json in " + dir.path() +
                ": run corvane --results there first to write it\n",
            none.errors);
  EXPECT_EQ("", none.console);

  // The stop message begins with a blank that the expected texts lack: " error: ESPAN=0.0
  // /B2D_LIN" is shown as "the run stopped: error: ESPAN=0.0 /B2D_LIN", with a single space after
  // the colon.
  dir.write("corvane_res.json",
            R"({"format": "corvane-results", "version": 1, "status": "stopped",
                "stop_message": " error: ESPAN=0.0 /B2D_LIN",
                "model": {"family": "B2D_LIN", "nodes": 2, "elements": 1, "memo": ["m"]},
                "nodes": [{"node": 1, "x": 0, "y": 0}, {"node": 2, "x": 0, "y": 0}],
                "elements": [], "loads_on_restrained_slots": [], "checks": null})");
  MemoryPlatform stopped(dir.path());
  EXPECT_EQ(1, plot::run_results(stopped, {{plot::Diagram::M}, false}));
  EXPECT_EQ("corvane-plot: corvane_res.json has no internal forces to draw (the run stopped: "
            "error: ESPAN=0.0 /B2D_LIN)\n",
            stopped.errors);
  MemoryPlatform page(dir.path());
  // The same file that is refused for a diagram still gives a page, since a page can report why
  // the run stopped without any forces to draw.
  EXPECT_EQ(0, plot::run_results(page, {{}, true})) << page.errors;
  EXPECT_NE(std::string::npos, dir.read("corvane_res.html").find("The run stopped: error: ESPAN=0.0 /B2D_LIN."));

  // The page of the step before has to go, or its presence would fail the last check of this test.
  std::filesystem::remove(dir.file("corvane_res.html"));
  dir.write("corvane_res.json", "{\"format\": \"corvane-results\",\n\"nodes\": [}");
  MemoryPlatform bad(dir.path());
  EXPECT_EQ(1, plot::run_results(bad, {{}, true}));
  EXPECT_EQ("corvane-plot: corvane_res.json, line 2: an object expected\n", bad.errors);
  EXPECT_FALSE(dir.exists("corvane_res.html"));
}

TEST(PlotResultsRun, RealRunsThatStoppedEarlyOrAreNotFinite) {
  // Files corvane --results writes: a run stopped in (SYSTEM) has no model, and its page and
  // refusal quote the file's own stop_reason; a run whose solution is not finite has null in
  // place of its numbers, and nothing is drawn, naming a line that holds a null.
  for (const char* input : {"input-error-system", "analysis-not-finite-load"}) {
    SCOPED_TRACE(input);
    TempDir dir;
    dir.write("corvane_inp.txt",
              read_file(std::string(CORVANE_CASES) + "/" + input + "/corvane_inp.txt"));
    const ExeResult run = run_executable(CORVANE_EXE, {"--batch", "--results"}, dir.path());
    // corvane ends with status 1 in both cases and still has to leave a results file, which
    // everything below reads.
    ASSERT_EQ(1, run.status) << run.err;
    const std::string text = dir.read("corvane_res.json");
    // Parsing the file here takes the expected stop reason and line from the file itself. The
    // parsed `stopped` flag, not the name of the input, picks the set of checks that follows.
    const plot::Results res = plot::parse_results(text, "corvane_res.json");
    const ExeResult page = run_executable(CORVANE_PLOT_EXE, {"--html"}, dir.path());
    const ExeResult m = run_executable(CORVANE_PLOT_EXE, {"--diagram", "M"}, dir.path());
    EXPECT_EQ(1, m.status);
    EXPECT_FALSE(dir.exists("corvane_plot_M.svg"));
    if (res.stopped) {
      ASSERT_NE(std::string::npos, text.find("\"model\":null"));
      ASSERT_NE(std::string::npos, res.stop_reason.find("ELE_LIB")) << res.stop_reason;
      EXPECT_EQ(0, page.status) << page.err;
      EXPECT_EQ("", page.err);
      EXPECT_EQ("corvane-plot: wrote corvane_res.html (results page of a run stopped before its "
                "model was complete)\n",
                page.out);
      const std::string html = dir.read("corvane_res.html");
      EXPECT_NE(std::string::npos,
                html.find("The run stopped: " + plot::xml_escaped(res.stop_reason) + "."));
      // No counts of a model it never had: none of "0 nodes", and no empty memo.
      EXPECT_NE(std::string::npos,
                html.find("<p id=\"counts\">No model: the run stopped before its model was "
                          "complete.</p>"));
      EXPECT_EQ(std::string::npos, html.find(" model: <b>")) << html.substr(0, 3000);
      EXPECT_EQ(std::string::npos, html.find("id=\"memo\""));
      // On the console the reason appears as it stands, whereas the page above must hold it
      // escaped for markup.
      EXPECT_EQ("corvane-plot: corvane_res.json has no internal forces to draw (the run "
                "stopped: " + res.stop_reason + ")\n",
                m.err);
      continue;
    }
    ASSERT_GT(res.not_finite_line, 0);
    std::string line = text;  // the line the message names
    for (int k = 1; k < res.not_finite_line; ++k) line.erase(0, line.find('\n') + 1);
    line.resize(line.find('\n'));
    EXPECT_NE(std::string::npos, line.find(":null")) << line;
    // Page and diagram must fail with the same text here, unlike a stopped run, which still gets
    // its page.
    const std::string refused = "corvane-plot: corvane_res.json, line " +
                                std::to_string(res.not_finite_line) +
                                ": the results are not finite (null in place of a number): the "
                                "run said they are not valid, and nothing is drawn\n";
    EXPECT_EQ(1, page.status);
    EXPECT_EQ(refused, page.err);
    EXPECT_FALSE(dir.exists("corvane_res.html"));
    EXPECT_EQ(refused, m.err);
  }
}

TEST(PlotResultsRun, CommandLine) {
  TempDir dir;
  const std::string usage =
      "usage: corvane-plot [-C DIR] [--diagram M|V|N]... [--case K | --combination C] [--html]"
      " [--replace] | --help | --version\n";
  // `reason` is the text between the program's name and the usage line, which must follow every
  // refusal in the table.
  struct Refused {
    std::vector<std::string> args;
    std::string reason;
  };
  // Near neighbours get different answers: "--diagram" with nothing after it lacks a value, while
  // "--diagram=" has an empty one that names no diagram. An option takes a single value, so in
  // "--diagram M V" the V is left over. With "--help --version" the first of the two is the one
  // reported.
  const std::vector<Refused> refused = {
      {{"--diagram"}, "option '--diagram' needs a value M, V or N"},
      {{"--diagram", "X"}, "--diagram 'X' names no diagram: M, V or N (capital letters)"},
      {{"--diagram", "m"}, "--diagram 'm' names no diagram: M, V or N (capital letters)"},
      {{"--diagram="}, "--diagram '' names no diagram: M, V or N (capital letters)"},
      {{"--html", "--html"}, "--html is given twice"},
      {{"--diagram", "M", "V"}, "unexpected argument 'V'"},
      {{"--html", "--version"}, "--version stands alone"},
      {{"--help", "--version"}, "--help stands alone"},
      {{"--html=yes"}, "option '--html' takes no value"},
      {{"-h"}, "unknown option '-h'"},
      {{"--scale", "10"}, "unknown option '--scale'"},
      {{"-C"}, "option '-C' needs a value DIR"},
      {{"--directory="}, "option '--directory' needs a folder, not an empty name"},
  };
  // The folder is still empty, so these refusals must come from the arguments alone, before a
  // results file is looked for; its absence would give status 2 as well, but with another message.
  for (const Refused& c : refused) {
    const ExeResult r = run_executable(CORVANE_PLOT_EXE, c.args, dir.path());
    EXPECT_EQ(2, r.status) << c.reason;
    EXPECT_EQ("corvane-plot: " + c.reason + "\n" + usage, r.err);
    EXPECT_EQ("", r.out);
  }
  // Without a results file: the one line, status 2; the plain picture is not drawn.
  dir.write("corvane_ini.dat", cg_text(kPortalNodes, kPortalMembers));
  // This status 2 comes without the usage line, because the command itself was well formed.
  const ExeResult none = run_executable(CORVANE_PLOT_EXE, {"--diagram", "N"}, dir.path());
  EXPECT_EQ(2, none.status);
  EXPECT_EQ("corvane-plot: no corvane_res.json in the current folder: run corvane --results "
            "there first to write it\n",
            none.err);
  EXPECT_FALSE(dir.exists("corvane_plot.svg"));
  // A diagram asked twice is drawn once.
  dir.write("corvane_res.json", beam_text());
  // The repeated V is dropped even with another option between the two, whereas a repeated --html
  // is refused.
  const ExeResult twice =
      run_executable(CORVANE_PLOT_EXE, {"--diagram", "V", "--html", "--diagram", "V"}, dir.path());
  EXPECT_EQ(0, twice.status) << twice.err;
  EXPECT_EQ("corvane-plot: wrote corvane_plot_V.svg (V diagram of 1 member)\n"
            "corvane-plot: wrote corvane_res.html (results page of 2 nodes and 1 member)\n",
            twice.out);
}

}  // namespace
}  // namespace corvane::testing

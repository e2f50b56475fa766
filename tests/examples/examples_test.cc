// The shipped examples, run by the real programs: each runs to its end, gives the key results
// its README compares with the hand calculation, and is drawn by corvane-plot.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "run_executable.h"
#include "test_support.h"
#include "tools/plot/plot_fixture.h"

namespace corvane::testing {
namespace {

TEST(Examples, EachRunsDrawsAndGivesTheKeyResultsOfItsReadme) {
  struct Example {
    std::string folder;
    std::vector<std::string> console;  // lines that the console must hold
    std::vector<std::string> report;   // lines that the report or the table must hold
    std::string scale_from;            // where the picture's caption finds SCGDEF
  };
  const std::vector<Example> examples = {
      {"portal-frame",
       {"      dof#      1 =  0.49218E-02", "      dof#      4 =  0.48242E-02",
        "    row#    2 dof#    0: 0.0000E+00  nodal force: 0.2467E+02",
        "    row#    3 dof#    0: 0.0000E+00  nodal force: 0.3507E+02"},
       {},
       "corvane_out.txt"},
      {"warren-truss",
       {"      dof#      6 = -0.28152E-01", "      dof#     11 =  0.75000E-02"},
       {"    Axial Force in Truss Element: (+) for Tension : 0.6375E+03",
        "    Axial Force in Truss Element: (+) for Tension :-0.6750E+03"},
       "corvane_out.txt"},
      {"continuous-beam",
       {"      dof#      1 = -0.20496E-02", "      dof#      5 =  0.67344E-02",
        "    row#    6 dof#    3:-0.2050E-02  nodal force:-0.1600E+03"},
       {"          5    0.12000E+02    0.00000E+00    0.12000E+02   -0.14274E+01"},
       "corvane_out.txt"},
      {"building-frame",
       {"      dof#    109 =  0.23018E-01", "      dof#    110 = -0.35792E-02"},
       {},
       "corvane_out.txt"},
      // The beam on a settling support and a spring: node 3's settlement on the spring,
      // the reaction at node 1 and the moment at node 2 (element 1), the pinned span's
      // reaction at node 4 (element 3), element 1's end at the settled node 2.
      {"settling-beam",
       {"      dof#      5 = -0.92000E-02",
        "    row#    2 dof#    0: 0.0000E+00  nodal force: 0.1500E+01",
        "    row#    6 dof#    3:-0.7667E-03  nodal force: 0.9000E+01",
        "    row#    5 dof#    0: 0.0000E+00  nodal force: 0.1000E+02",
        "    row#    5 dof#    0:-0.1000E-01  nodal force:-0.1500E+01"},  // settled node 2
       // the settled node 2 drawn 50 times 0.01 down, in the table as in the CG file
       {"    Nodal Forces (PB, QB, MB): 0.0000E+00 0.1375E+02-0.2250E+02",
        "    1>nodeB    0.60000E+01    0.00000E+00    0.60000E+01   -0.50000E+00"},
       "corvane_inp.txt"},
      // The L-shaped cantilever: the reactions of its fixed end (element 1, rows 1 to 3) and
      // the displacements of its free end (element 2, rows 4 to 6).
      {"sway-frame",
       {"    row#    1 dof#    0: 0.0000E+00  nodal force:-0.1000E+02",
        "    row#    3 dof#    0: 0.0000E+00  nodal force: 0.3000E+02",
        "    row#    4 dof#    4: 0.3020E+00  nodal force: 0.1000E+02",
        "    row#    5 dof#    5:-0.1600E+00  nodal force: 0.0000E+00",
        "    row#    3 dof#    3:-0.8000E-01  nodal force: 0.3000E+02"},
       {},
       "corvane_inp.txt"},
      // The floor beam under pattern live load: case 1's support moment on the console,
      // combination 2's reaction and support moment and the envelope's bounds of them in
      // the report.
      {"pattern-loads",
       {"    row#    6 dof#    3: 0.0000E+00  nodal force:-0.9600E+02"},
       {"           row#:     2  dof#:     0  dof: 0.0000E+00 Nodal Force: 0.9585E+02",
        "           row#:     6  dof#:     3  dof: 0.2965E-02 Nodal Force:-0.1836E+03",
        "           row#:     6  max:-0.1836E+03 comb.     2  min:-0.2376E+03 comb.     1",
        "           row#:     2  max: 0.9585E+02 comb.     2  min: 0.4185E+02 comb.     3"},
       "corvane_out.txt"},
  };
  // Every example folder is in the table, so none goes unchecked.
  std::set<std::string> folders, listed;
  for (const auto& e : std::filesystem::directory_iterator(CORVANE_EXAMPLES)) {
    if (std::filesystem::exists(e.path() / "corvane_inp.txt")) {
      folders.insert(e.path().filename().string());
    }
  }
  for (const Example& ex : examples) listed.insert(ex.folder);
  EXPECT_EQ(folders, listed);

  for (const Example& ex : examples) {
    SCOPED_TRACE(ex.folder);
    EXPECT_TRUE(std::filesystem::exists(std::string(CORVANE_EXAMPLES) + "/" + ex.folder +
                                        "/README.md"));
    TempDir dir;
    dir.write("corvane_inp.txt",
              read_file(std::string(CORVANE_EXAMPLES) + "/" + ex.folder + "/corvane_inp.txt"));
    const ExeResult run =
        run_executable(CORVANE_EXE, {}, dir.path(), dir.path(), std::string(200, '\n'));
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.out.find("quit: <corvane> Ver 18August2008 executed"));
    for (const std::string& l : ex.console) {
      EXPECT_NE(std::string::npos, run.out.find(l + "\r\n")) << l;
    }
    const std::string report = dir.read("corvane_out.txt");
    const std::string table = dir.read("corvane_xls.xls");
    for (const std::string& l : ex.report) {
      EXPECT_NE(std::string::npos, (report + table).find(l + "\r\n")) << l;
    }

    const ExeResult plot = run_executable(CORVANE_PLOT_EXE, {}, dir.path(), dir.path());
    ASSERT_EQ(0, plot.status) << plot.err;
    const std::string svg = dir.read("corvane_plot.svg");
    EXPECT_EQ("", xml_complaint(svg));
    const auto [iv, ifc] = cg_counts(dir.read("corvane_ini.dat"));
    const auto [dv, dfc] = cg_counts(dir.read("corvane_def.dat"));
    const Drawn i = drawn(svg, "initial"), d = drawn(svg, "deformed");
    EXPECT_EQ(ifc, i.segments);
    EXPECT_EQ(dfc, d.segments);
    EXPECT_NE(std::string::npos, i.group.find(with_number("data-vertices=\"", iv, "\"")));
    EXPECT_NE(std::string::npos, d.group.find(with_number("data-vertices=\"", dv, "\"")));
    EXPECT_NE(std::string::npos, svg.find(with_number(">", iv, "</text>")));
    EXPECT_EQ(std::string::npos, svg.find(with_number(">", iv + 1, "</text>")));
    EXPECT_NE(std::string::npos, svg.find("times their size (SCGDEF, from " + ex.scale_from + ")"));
  }
}

}  // namespace
}  // namespace corvane::testing

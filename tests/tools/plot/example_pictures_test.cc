// The diagram pictures that the examples' READMEs show are those corvane-plot draws today
// from a fresh corvane --results run of the example. Setting CORVANE_REGENERATE=1 writes them
// anew; look at every regenerated picture before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "run_executable.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

TEST(PlotExamplePictures, TheREADMEsShowWhatIsDrawnToday) {
  struct Picture {
    const char* example;
    const char* diagram;
  };
  // A truss carries no moment: its README shows the axial forces.
  const std::vector<Picture> pictures = {{"portal-frame", "M"},
                                         {"continuous-beam", "M"},
                                         {"building-frame", "M"},
                                         {"sway-frame", "M"},
                                         {"settling-beam", "M"},
                                         {"pattern-loads", "M"},
                                         {"warren-truss", "N"}};
  const bool regenerate = std::getenv("CORVANE_REGENERATE") != nullptr;
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.example);
    const std::string folder = std::string(CORVANE_EXAMPLES) + "/" + p.example;
    const std::string name = std::string("corvane_plot_") + p.diagram + ".svg";
    TempDir dir;
    dir.write("corvane_inp.txt", read_file(folder + "/corvane_inp.txt"));
    const ExeResult run = run_executable(CORVANE_EXE, {"--batch", "--results"}, dir.path());
    ASSERT_EQ(0, run.status) << run.err;
    const ExeResult plot = run_executable(CORVANE_PLOT_EXE, {"--diagram", p.diagram}, dir.path());
    ASSERT_EQ(0, plot.status) << plot.err;
    const std::string drawn = dir.read(name);
    if (regenerate) write_file(folder + "/" + name, drawn);
    EXPECT_TRUE(drawn == read_file(folder + "/" + name))
        << name << " is not what corvane-plot draws today: regenerate with CORVANE_REGENERATE=1";
    EXPECT_NE(std::string::npos, read_file(folder + "/README.md").find("(" + name + ")"))
        << "the README shows the picture";
  }
}

}  // namespace
}  // namespace corvane::testing

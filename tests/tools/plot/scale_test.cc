// The deformation scale, from the report's control parameters or from the input file read
// through the program's own line reader.
#include "plot/scale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "io/input_file.h"
#include "plot_fixture.h"

namespace corvane::testing {
namespace {

/// The scale that an input file of `text` sets, the file read from a folder as corvane-plot
/// reads it.
std::optional<double> scale_of(const std::string& text) {
  TempDir dir;
  dir.write("corvane_inp.txt", text);
  MemoryPlatform io(dir.path());
  InputFile in(io, kInputFile);
  EXPECT_EQ(0, in.open());
  return plot::scale_from_input(in);
}

TEST(PlotScale, FromTheReportOrTheInput) {
  EXPECT_EQ(25.0, plot::scale_from_report(
                      "    Numb. of CG Segments    NCGDEF  =     10\r\n"
                      "    Scale for Deformation   SCGDEF  =   0.25000D+02\r\n"));
  EXPECT_FALSE(plot::scale_from_report("    Numb. of Nodes          NODES   =      3\r\n"));

  const std::string head = "(MEMO)\r\nSCGDEF = 99 in the memo\r\nEND\r\n(SYSTEM)\r\n";
  struct Case {
    std::string system_lines;
    std::optional<double> scale;
  };
  const std::vector<Case> cases = {
      {"MENTS = 2\r\nEND\r\n", 10.0},                       // the default
      {"SCGDEF = 50.0\r\nEND\r\n", 50.0},
      {"SCGDEF=2.5D+01 ! twenty-five\r\nEND\r\n", 25.0},  // D exponent, comment cut
      {"SCGDEF = 5\r\nSCGDEF = 7\r\nEND\r\n", 7.0},        // the last one wins
      {"!SCGDEF = 5\r\nEND\r\n", 10.0},                     // a comment line
      {"SCGDEFX = 3\r\nEND\r\n", 3.0},                      // six characters of the name count
      {"SCGDEF = 1,5\r\nEND\r\n", std::nullopt},            // not a plain number
      {"SCGDEF = 5\r\n", std::nullopt},                     // the section never ends
      {std::string(74, ' ') + "SCGDEF = 5\r\nEND\r\n", 10.0},  // "=" past column 80
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.scale, scale_of(head + c.system_lines)) << c.system_lines;
  }
  EXPECT_FALSE(scale_of("(SYSTEM)\r\nSCGDEF = 5\r\nEND\r\n"));  // no (MEMO) first
}

}  // namespace
}  // namespace corvane::testing

// corvane-plot in a folder and as an executable: a new file that is never overwritten,
// missing and malformed inputs, and the command line.
#include "plot/run_plot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "run_executable.h"
#include "plot_fixture.h"

namespace corvane::testing {
namespace {

TEST(PlotRun, WritesANewFileAndNeverOverwrites) {
  TempDir dir;
  dir.write("corvane_ini.dat", cg_text(kPortalNodes, kPortalMembers));
  dir.write("corvane_def.dat", beam_def(kPortalNodes, kPortalMembers, 10));
  dir.write("corvane_inp.txt", "(MEMO)\r\nportal\r\nEND\r\n(SYSTEM)\r\nSCGDEF = 40\r\nEND\r\n");
  MemoryPlatform io(dir.path());
  ASSERT_EQ(0, plot::run_plot(io));
  EXPECT_EQ("", io.errors);
  EXPECT_EQ("corvane-plot: " + dir.file("corvane_plot.svg") +
                " (3 members undeformed, 30 segments deformed)\n",
            std::regex_replace(io.console, std::regex("wrote "), ""));
  const std::string svg = dir.read("corvane_plot.svg");
  EXPECT_EQ("", xml_complaint(svg));
  EXPECT_NE(std::string::npos, svg.find("</svg>\r\n"));  // records end with CR LF
  EXPECT_NE(std::string::npos, svg.find("40 times their size (SCGDEF, from corvane_inp.txt)"));

  MemoryPlatform again(dir.path());
  EXPECT_EQ(1, plot::run_plot(again));
  EXPECT_EQ("corvane-plot: " + dir.file("corvane_plot.svg") +
                " exists already; corvane-plot never overwrites a file without --replace: remove it first\n",
            again.errors);
  EXPECT_EQ(svg, dir.read("corvane_plot.svg"));

  // A symbolic link of that name is an existing file; its target is never touched.
  TempDir other;
  other.write("target", "keep");
  std::filesystem::remove(dir.file("corvane_plot.svg"));
  std::filesystem::create_symlink(other.file("target"), dir.file("corvane_plot.svg"));
  MemoryPlatform linked(dir.path());
  EXPECT_EQ(1, plot::run_plot(linked));
  EXPECT_EQ("keep", other.read("target"));
}

TEST(PlotRun, MissingAndMalformedFiles) {
  TempDir dir;
  MemoryPlatform none(dir.path());
  EXPECT_EQ(1, plot::run_plot(none));
  EXPECT_EQ("corvane-plot: neither corvane_ini.dat nor corvane_def.dat is in " + dir.path() +
                ": run corvane with ICGINI = 1 or ICGDEF = 1 in (SYSTEM) first\n",
            none.errors);

  dir.write("corvane_ini.dat", cg_text(kPortalNodes, kPortalMembers));
  dir.write("corvane_def.dat", cg_text(kPortalNodes, kPortalMembers) + "      1      9.\r\n");
  MemoryPlatform bad(dir.path());
  EXPECT_EQ(1, plot::run_plot(bad));
  EXPECT_EQ("corvane-plot: corvane_def.dat, line 9: the face names vertex 9, the file has 4\n",
            bad.errors);
  EXPECT_FALSE(dir.exists("corvane_plot.svg"));

  dir.write("corvane_def.dat", cg_text({{0, 0}}, {}));
  MemoryPlatform mixed(dir.path());
  EXPECT_EQ(1, plot::run_plot(mixed));
  EXPECT_EQ("corvane-plot: corvane_def.dat has fewer vertices than corvane_ini.dat has nodes: "
            "the two files are not of one run\n",
            mixed.errors);

  // Two files each of a finite extent that together span further than a number can hold.
  // (Written by hand: the records' E15.5 has no room for a three-digit exponent.)
  auto two = [](const char* x1, const char* y1, const char* x2, const char* y2) {
    return std::string("      1 ") + x1 + " " + y1 + " 0.0\r\n      2 " + x2 + " " + y2 +
           " 0.0\r\nFaces:\r\n      1      2.\r\n";
  };
  dir.write("corvane_ini.dat", two("-1.7E+308", "0.0", "-1.6E+308", "0.0"));
  dir.write("corvane_def.dat", two("1.7E+308", "0.0", "1.6E+308", "0.0"));
  MemoryPlatform apart(dir.path());
  EXPECT_EQ(1, plot::run_plot(apart));
  EXPECT_EQ("corvane-plot: corvane_ini.dat and corvane_def.dat together: the X coordinates' "
            "extent is not finite: the two files are not of one run\n",
            apart.errors);
  EXPECT_FALSE(dir.exists("corvane_plot.svg"));
  // A model so small (a denormal extent) that its scale would overflow is drawn as a point.
  dir.write("corvane_ini.dat", two("0.0", "0.0", "1.0E-320", "0.0"));
  dir.write("corvane_def.dat", two("0.0", "0.0", "1.0E-320", "1.0E-320"));
  MemoryPlatform tiny(dir.path());
  EXPECT_EQ(0, plot::run_plot(tiny)) << tiny.errors;
  const std::string small = dir.read("corvane_plot.svg");
  EXPECT_EQ(std::string::npos, small.find("nan"));
  EXPECT_EQ(std::string::npos, small.find("inf"));
  EXPECT_NE(std::string::npos, small.find("viewBox=\"0 0 640.00 "));
  std::filesystem::remove(dir.file("corvane_plot.svg"));
  dir.write("corvane_ini.dat", cg_text(kPortalNodes, kPortalMembers));

  // The initial file alone is enough; the scale line then says there is no deformed shape.
  std::filesystem::remove(dir.file("corvane_def.dat"));
  MemoryPlatform ini_only(dir.path());
  EXPECT_EQ(0, plot::run_plot(ini_only));
  EXPECT_NE(std::string::npos, dir.read("corvane_plot.svg").find("no deformed shape"));

  // A CG name that is a folder cannot be read.
  std::filesystem::remove(dir.file("corvane_plot.svg"));
  std::filesystem::create_directory(dir.file("corvane_def.dat"));
  MemoryPlatform folder(dir.path());
  EXPECT_EQ(1, plot::run_plot(folder));
  EXPECT_EQ("corvane-plot: cannot read " + dir.file("corvane_def.dat") + ": Is a directory\n",
            folder.errors);

  // The input file, read for the caption's scale, is read as corvane reads it: a folder in
  // its place is no input file.
  std::filesystem::remove(dir.file("corvane_def.dat"));
  dir.write("corvane_def.dat", cg_text(kPortalNodes, kPortalMembers));
  std::filesystem::create_directory(dir.file("corvane_inp.txt"));
  MemoryPlatform input_folder(dir.path());
  EXPECT_EQ(1, plot::run_plot(input_folder));
  EXPECT_EQ("corvane-plot: cannot read " + dir.file("corvane_inp.txt") +
                ": not a readable file\n",
            input_folder.errors);
}

TEST(PlotExe, CommandLineAndFolder) {
  TempDir dir;
  ExeResult help = run_executable(CORVANE_PLOT_EXE, {"--help"}, dir.path());
  EXPECT_EQ(0, help.status);
  EXPECT_EQ(0u, help.out.rfind("usage: corvane-plot [-C DIR] [--diagram M|V|N]... [--case K | --combination C] [--html]\n", 0));
  ExeResult version = run_executable(CORVANE_PLOT_EXE, {"--version"}, dir.path());
  EXPECT_EQ(0, version.status);
  EXPECT_EQ(0u, version.out.rfind("corvane-plot ", 0));
  ExeResult bad = run_executable(CORVANE_PLOT_EXE, {"--scale", "10"}, dir.path());
  EXPECT_EQ(2, bad.status);
  EXPECT_EQ("corvane-plot: unknown option '--scale'\n"
            "usage: corvane-plot [-C DIR] [--diagram M|V|N]... [--case K | --combination C] [--html]"
      " [--replace] | --help | --version\n",
            bad.err);
  EXPECT_EQ("", bad.out);

  // In the current folder, and in $CORVANE_DIR when that is set.
  dir.write("corvane_ini.dat", cg_text(kPortalNodes, kPortalMembers));
  ExeResult here = run_executable(CORVANE_PLOT_EXE, {}, dir.path());
  EXPECT_EQ(0, here.status) << here.err;
  EXPECT_EQ("corvane-plot: wrote corvane_plot.svg (3 members undeformed)\n", here.out);
  EXPECT_TRUE(dir.exists("corvane_plot.svg"));
  TempDir elsewhere;
  ExeResult there = run_executable(CORVANE_PLOT_EXE, {}, elsewhere.path(), dir.path());
  EXPECT_EQ(1, there.status);
  EXPECT_NE(std::string::npos, there.err.find("exists already"));

  // In the folder of -C (before $CORVANE_DIR): a later relative one within the earlier one,
  // in any of its spellings; the names on the console are those within it.
  std::filesystem::create_directories(elsewhere.file("a/b"));
  elsewhere.write("a/b/corvane_ini.dat", cg_text(kPortalNodes, kPortalMembers));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-C", "a", "-C", "b"}, {"-Ca/b"}, {"--directory=a", "-C", "b"},
        {"--directory", elsewhere.file("a/b")}}) {
    std::filesystem::remove(elsewhere.file("a/b/corvane_plot.svg"));
    ExeResult in = run_executable(CORVANE_PLOT_EXE, args, elsewhere.path(), dir.path());
    EXPECT_EQ(0, in.status) << args[0] << in.err;
    EXPECT_EQ("corvane-plot: wrote corvane_plot.svg (3 members undeformed)\n", in.out);
    EXPECT_TRUE(elsewhere.exists("a/b/corvane_plot.svg")) << args[0];
  }
  // A folder that is not there, or a file in its place, is refused before anything is read,
  // by -C and by $CORVANE_DIR alike.
  const ExeResult missing = run_executable(CORVANE_PLOT_EXE, {"-C", "no/such"}, elsewhere.path());
  EXPECT_EQ(2, missing.status);
  EXPECT_EQ("corvane-plot: -C no/such: No such file or directory\n", missing.err);
  const ExeResult file =
      run_executable(CORVANE_PLOT_EXE, {}, elsewhere.path(), elsewhere.file("a/b/corvane_ini.dat"));
  EXPECT_EQ(2, file.status);
  EXPECT_EQ("corvane-plot: CORVANE_DIR=" + elsewhere.file("a/b/corvane_ini.dat") +
                ": Not a directory\n",
            file.err);
  // A folder's name with a line end in it is quoted on one line.
  const ExeResult split = run_executable(CORVANE_PLOT_EXE, {"-C", "no\nsuch"}, elsewhere.path());
  EXPECT_EQ("corvane-plot: -C no\\nsuch: No such file or directory\n", split.err);
  std::filesystem::create_directory(elsewhere.file("line\nend"));
  const ExeResult empty =
      run_executable(CORVANE_PLOT_EXE, {"--html"}, elsewhere.path(), elsewhere.file("line\nend"));
  EXPECT_EQ(2, empty.status);
  EXPECT_EQ("corvane-plot: no corvane_res.json in " + elsewhere.path() +
                "/line\\nend: run corvane --results there first to write it\n",
            empty.err);
}

}  // namespace
}  // namespace corvane::testing

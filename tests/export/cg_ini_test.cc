// The initial configuration CG file: records, console lines, and an existing file.
#include "export/cg_ini.h"

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "test_support.h"

namespace corvane {
namespace {

using testing::Member;
using testing::crlf;
using testing::build_frame;
using testing::Sandbox;

// Runs cg_fd_ini on small hand-built frames and checks the bytes of corvane_ini.dat, the console
// lines and the outcome. The file holds one vertex record per node with a zero third coordinate,
// then the "Faces:" heading and one record per element. ICGINI has to be set after build_frame for
// anything to be written, and a file that cannot be opened ends the run with "stop".
TEST(CgIni, TwoNodesOneElement) {
  Sandbox sb;
  build_frame(sb.s.m, "B2D_LIN", {{0.0, 0.0}, {100.0, 0.0}}, {{1, 2, 1}}, {{1.0, 1.0}},
              {{0, 0, 0, 0, 0, 0}}, 0);
  sb.s.m.ICGINI = 1;
  EXPECT_EQ(sb.run(cg_fd_ini), "");
  EXPECT_EQ(sb.dir.read("corvane_ini.dat"),
            crlf("      1     0.00000E+00     0.00000E+00     0.00000E+00\n"
                 "      2     0.10000E+03     0.00000E+00     0.00000E+00\n"
                 "Faces:\n"
                 "      1      2.\n"));
  EXPECT_EQ(sb.io.console, crlf("  opened: C:\\corvane\\corvane_ini.dat\n"
                                "  closed: C:\\corvane\\corvane_ini.dat\n"));
}

TEST(CgIni, VerticesInNodeOrderFacesInElementOrder) {
  // A truss too: the file does not depend on the family. Element 2 runs from node 3 to 1.
  Sandbox sb;
  // The coordinates exercise signs and exponents: −1234.5 becomes -0.12345E+04. Element 2's face
  // stays "3 1.", in the element's own direction and not sorted.
  build_frame(sb.s.m, "T2D_LIN", {{-0.25, 1.5}, {2.0E5, -3.0E-7}, {0.0, -1234.5}},
              {{2, 3, 1}, {3, 1, 1}}, {{1.0, 0.0}}, {{0, 0, 0, 0}, {0, 0, 0, 0}}, 0);
  // A value other than 1 switches the file on as well.
  sb.s.m.ICGINI = 7;
  EXPECT_EQ(sb.run(cg_fd_ini), "");
  EXPECT_EQ(sb.dir.read("corvane_ini.dat"),
            crlf("      1    -0.25000E+00     0.15000E+01     0.00000E+00\n"
                 "      2     0.20000E+06    -0.30000E-06     0.00000E+00\n"
                 "      3     0.00000E+00    -0.12345E+04     0.00000E+00\n"
                 "Faces:\n"
                 "      2      3.\n"
                 "      3      1.\n"));
}

TEST(CgIni, NoElementsLeavesFacesAlone) {
  Sandbox sb;
  build_frame(sb.s.m, "B2D_LIN", {{1.0, 2.0}}, {}, {}, {}, 0);
  sb.s.m.ICGINI = 1;
  EXPECT_EQ(sb.run(cg_fd_ini), "");
  EXPECT_EQ(sb.dir.read("corvane_ini.dat"),
            crlf("      1     0.10000E+01     0.20000E+01     0.00000E+00\nFaces:\n"));
}

TEST(CgIni, SwitchedOffWritesNothing) {
  Sandbox sb;
  build_frame(sb.s.m, "B2D_LIN", {{0.0, 0.0}, {1.0, 0.0}}, {{1, 2, 1}}, {{1.0, 1.0}},
              {{0, 0, 0, 0, 0, 0}}, 0);
  // ICGINI is left as build_frame leaves it, which means off.
  EXPECT_EQ(sb.run(cg_fd_ini), "");
  EXPECT_FALSE(sb.dir.exists("corvane_ini.dat"));
  EXPECT_EQ(sb.io.console, "");
}

TEST(CgIni, ExistingFileStopsTheRunAndStaysUntouched) {
  Sandbox sb;
  build_frame(sb.s.m, "B2D_LIN", {{0.0, 0.0}, {1.0, 0.0}}, {{1, 2, 1}}, {{1.0, 1.0}},
              {{0, 0, 0, 0, 0, 0}}, 0);
  sb.s.m.ICGINI = 1;
  // The file must exist before the run, because the open accepts a new file only; the outcome
  // number is then 10.
  sb.dir.write("corvane_ini.dat", "an earlier run\r\n");
  EXPECT_EQ(sb.run(cg_fd_ini), "stop");
  EXPECT_EQ(sb.io.console, crlf("          10 error: can not open C:\\corvane\\corvane_ini.dat\n"));
  EXPECT_EQ(sb.dir.read("corvane_ini.dat"), "an earlier run\r\n");
}

TEST(CgIni, MissingFolderGivesOutcome29) {
  Sandbox sb;
  build_frame(sb.s.m, "B2D_LIN", {{0.0, 0.0}}, {}, {}, {}, 0);
  sb.s.m.ICGINI = 1;
  // Redirects the real output to a folder that does not exist. The console message still names the
  // C:\corvane path, since the printed path does not follow io.folder.
  sb.io.folder = sb.dir.file("no-such-folder");
  EXPECT_EQ(sb.run(cg_fd_ini), "stop");
  EXPECT_EQ(sb.io.console, crlf("          29 error: can not open C:\\corvane\\corvane_ini.dat\n"));
}

}  // namespace
}  // namespace corvane

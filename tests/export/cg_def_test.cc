// The deformed configuration CG file: UVNODE from the solution in both forms, the truss and
// the beam files, the curve vertices and face chains, and the failures.
#include "export/cg_def.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_fixture.h"
#include "test_support.h"

namespace corvane {
namespace {

using testing::Member;
using testing::crlf;
using testing::build_frame;
using testing::records;
using testing::Sandbox;
using testing::two_beams;

const std::string kDefOpened = "  opened: C:\\corvane\\corvane_def.dat\r\n";
const std::string kDefClosed = "  closed: C:\\corvane\\corvane_def.dat\r\n";

TEST(CgDef, UvnodeFromTheNodeForm) {
  Sandbox sb;
  Model& m = sb.s.m;
  two_beams(m);
  m.NEQNOD(2, 1) = 0;  // restrained
  m.NEQNOD(3, 2) = 1;  // linked to node 1's X
  EXPECT_EQ(sb.run(cg_fd_def), "");
  const std::vector<std::vector<double>> want{{0.01, 0.02}, {0.0, 0.05}, {0.07, 0.01}};
  for (int n = 1; n <= 3; ++n) {
    for (int k = 1; k <= 2; ++k) EXPECT_EQ(m.UVNODE(n, k), want[n - 1][k - 1]) << n << "," << k;
  }
  // Neither switch on: nothing is written.
  EXPECT_EQ(sb.io.console, "");
  EXPECT_FALSE(sb.dir.exists("corvane_def.dat"));
  EXPECT_FALSE(sb.dir.exists("corvane_xls.xls"));
}

TEST(CgDef, UvnodeFromTheElementFormLastElementWins) {
  // Beam: 3 slots a node. Node 2 is end B of element 1 (equations 4, 5) and end A of
  // element 2 (equations 7, 8 here), so element 2's values hold.
  Sandbox sb;
  Model& m = sb.s.m;
  two_beams(m);
  m.INPNEQ = 1;
  for (int j = 1; j <= 6; ++j) m.NEQELE(2, j) = j + 6 <= 9 ? j + 6 : 0;
  m.NEQELE(1, 1) = 0;
  EXPECT_EQ(sb.run(cg_fd_def), "");
  const std::vector<std::vector<double>> want{{0.0, 0.02}, {0.07, 0.08}, {0.0, 0.0}};
  for (int n = 1; n <= 3; ++n) {
    for (int k = 1; k <= 2; ++k) EXPECT_EQ(m.UVNODE(n, k), want[n - 1][k - 1]) << n << "," << k;
  }

  // Truss: 2 slots a node, so end B's translations are NEQELE(e, 3) and NEQELE(e, 4).
  Sandbox tb;
  Model& t = tb.s.m;
  build_frame(t, "T2D_LIN", {{0.0, 0.0}, {1.0, 0.0}}, {{2, 1, 1}}, {{1.0, 0.0}}, {{1, 2, 3, 4}}, 4);
  t.INPNEQ = 1;
  for (int k = 1; k <= 4; ++k) t.case1().TTLDOF(k) = k;
  EXPECT_EQ(tb.run(cg_fd_def), "");
  EXPECT_EQ(t.UVNODE(2, 1), 1.0);
  EXPECT_EQ(t.UVNODE(2, 2), 2.0);
  EXPECT_EQ(t.UVNODE(1, 1), 3.0);
  EXPECT_EQ(t.UVNODE(1, 2), 4.0);
}

TEST(CgDef, EquationOutsideTheSystemStopsBeforeAnyFile) {
  struct Case {
    int inpneq;
    int equation;
    const char* message;
  };
  for (const Case& c : {Case{0, -1, " error: NEQ ? /CG_FD_DEF"}, Case{0, 10, " error: NEQ ? /CG_FD_DEF"},
                        Case{1, -1, " error: NEQ ? /CG_FD_def"}, Case{1, 10, " error: NEQ ? /CG_FD_def"}}) {
    Sandbox sb;
    Model& m = sb.s.m;
    two_beams(m);
    m.INPNEQ = c.inpneq;
    m.ICGDEF = m.ICGXLS = 1;
    m.NEQNOD(3, 2) = c.equation;
    m.NEQELE(2, 5) = c.equation;
    EXPECT_EQ(sb.run(cg_fd_def), "stop");
    EXPECT_EQ(sb.io.console, std::string(c.message) + "\r\n");
    EXPECT_FALSE(sb.dir.exists("corvane_def.dat"));
    EXPECT_FALSE(sb.dir.exists("corvane_xls.xls"));
  }
}

TEST(CgDef, TrussOneVertexPerNodeOneFacePerElement) {
  Sandbox sb;
  Model& m = sb.s.m;
  build_frame(m, "T2D_LIN", {{0.0, 0.0}, {4.0, 0.0}, {4.0, 3.0}}, {{1, 2, 1}, {3, 1, 1}},
              {{1.0, 0.0}}, {{0, 0, 1, 0}, {2, 3, 0, 0}}, 3);
  for (int n = 1; n <= 3; ++n) {
    for (int k = 1; k <= 2; ++k) m.NEQNOD(n, k) = 0;
  }
  m.NEQNOD(2, 1) = 1;
  m.NEQNOD(3, 1) = 2;
  m.NEQNOD(3, 2) = 3;
  m.case1().TTLDOF(1) = 0.01;
  m.case1().TTLDOF(2) = -0.02;
  m.case1().TTLDOF(3) = 0.5;
  m.ICGDEF = 1;
  m.NCGDEF = 7;  // has no effect on trusses
  EXPECT_EQ(sb.run(cg_fd_def), "");
  EXPECT_EQ(sb.dir.read("corvane_def.dat"),
            crlf("      1     0.00000E+00     0.00000E+00     0.00000E+00\n"
                 "      2     0.41000E+01     0.00000E+00     0.00000E+00\n"
                 "      3     0.38000E+01     0.80000E+01     0.00000E+00\n"
                 "Faces:\n"
                 "      1      2.\n"
                 "      3      1.\n"));
  EXPECT_EQ(sb.io.console, kDefOpened + kDefClosed);
}

TEST(CgDef, ZeroScaleDrawsTheUndeformedChords) {
  // Displacements, rotations and loads everywhere, all scaled away: node vertices at the
  // nodes, curve vertices on the chords at L/3 and 2L/3, numbered element by element.
  Sandbox sb;
  Model& m = sb.s.m;
  two_beams(m);
  for (int e = 1; e <= 2; ++e) {
    for (int j = 1; j <= 4; ++j) m.case1().LCLLOAD(e, j) = m.case1().GBLLOAD(e, j) = 5.0 * j;
  }
  m.ICGDEF = 1;
  m.NCGDEF = 3;
  m.SCGDEF = 0.0;
  EXPECT_EQ(sb.run(cg_fd_def), "");
  EXPECT_EQ(sb.dir.read("corvane_def.dat"),
            crlf("      1     0.00000E+00     0.00000E+00     0.00000E+00\n"
                 "      2     0.30000E+02     0.40000E+02     0.00000E+00\n"
                 "      3     0.30000E+02     0.10000E+03     0.00000E+00\n"
                 "      4     0.10000E+02     0.13333E+02     0.00000E+00\n"
                 "      5     0.20000E+02     0.26667E+02     0.00000E+00\n"
                 "      6     0.30000E+02     0.60000E+02     0.00000E+00\n"
                 "      7     0.30000E+02     0.80000E+02     0.00000E+00\n"
                 "Faces:\n"
                 "      1      4.\n"
                 "      4      5.\n"
                 "      5      2.\n"
                 "      2      6.\n"
                 "      6      7.\n"
                 "      7      3.\n"));
  EXPECT_EQ(sb.io.console, kDefOpened + kDefClosed);
}

TEST(CgDef, FaceChainsForEverySegmentCount) {
  struct Case {
    int ncgdef;
    std::vector<std::string> faces;
  };
  const std::vector<Case> cases{
      {1, {"      1      2.", "      2      3."}},
      {2, {"      1      4.", "      4      2.", "      2      5.", "      5      3."}},
      {4, {"      1      4.", "      4      5.", "      5      6.", "      6      2.",
           "      2      7.", "      7      8.", "      8      9.", "      9      3."}},
  };
  for (const Case& c : cases) {
    Sandbox sb;
    Model& m = sb.s.m;
    two_beams(m);
    m.ICGDEF = 1;
    m.NCGDEF = c.ncgdef;
    EXPECT_EQ(sb.run(cg_fd_def), "");
    const std::vector<std::string> r = records(sb.dir.read("corvane_def.dat"));
    const std::size_t vertices = 3 + 2 * (c.ncgdef - 1);
    ASSERT_EQ(r.size(), vertices + 1 + c.faces.size()) << c.ncgdef;
    for (std::size_t i = 0; i < vertices; ++i) {
      EXPECT_EQ(r[i].size(), 55u);
      EXPECT_EQ(std::stoi(r[i].substr(0, 7)), static_cast<int>(i + 1));
      EXPECT_EQ(r[i].substr(40), "    0.00000E+00");
    }
    EXPECT_EQ(r[vertices], "Faces:");
    EXPECT_EQ(std::vector<std::string>(r.begin() + static_cast<long>(vertices) + 1, r.end()), c.faces)
        << c.ncgdef;
  }
}

TEST(CgDef, ClampedBeamUnderUniformLoadBendsToItsPlusYSide) {
  // Every DOF restrained; q·L⁴/(384·EI) = 3.84·100⁴/(384·10⁶) = 1, times SCGDEF = 10, from
  // the middle of the chord along the local y axis (−sinΦ, cosΦ). EA = 0.0 keeps a global
  // load's axial part out of the picture.
  struct Case {
    std::array<double, 2> a, b;
    std::array<double, 4> lcl, gbl;
    const char* middle;
  };
  const std::vector<Case> cases{
      // Local load, vertical member: +y is −X.
      {{0, 0}, {0, 100}, {0, 3.84, 0, 3.84}, {0, 0, 0, 0},
       "      3    -0.10000E+02     0.50000E+02     0.00000E+00"},
      // Local load, member running in −X: +y is −Y.
      {{100, 0}, {0, 0}, {0, 3.84, 0, 3.84}, {0, 0, 0, 0},
       "      3     0.50000E+02    -0.10000E+02     0.00000E+00"},
      // Global Y load on a horizontal member.
      {{0, 0}, {100, 0}, {0, 0, 0, 0}, {0, 3.84, 0, 3.84},
       "      3     0.50000E+02     0.10000E+02     0.00000E+00"},
      // Global X load on a vertical member pushes it to +X.
      {{0, 0}, {0, 100}, {0, 0, 0, 0}, {3.84, 0, 3.84, 0},
       "      3     0.10000E+02     0.50000E+02     0.00000E+00"},
      // The same, the member running down: the load still pushes to +X.
      {{0, 100}, {0, 0}, {0, 0, 0, 0}, {3.84, 0, 3.84, 0},
       "      3     0.10000E+02     0.50000E+02     0.00000E+00"},
      // Global Y load on a member at 3:4 per unit X projection: transverse 0.36·q.
      {{0, 0}, {60, 80}, {0, 0, 0, 0}, {0, 3.84, 0, 3.84},
       "      3     0.27120E+02     0.42160E+02     0.00000E+00"},
  };
  for (const Case& c : cases) {
    Sandbox sb;
    Model& m = sb.s.m;
    build_frame(m, "B2D_LIN", {c.a, c.b}, {{1, 2, 1}}, {{0.0, 1.0E6}}, {{0, 0, 0, 0, 0, 0}}, 0);
    for (int j = 1; j <= 4; ++j) {
      m.case1().LCLLOAD(1, j) = c.lcl[j - 1];
      m.case1().GBLLOAD(1, j) = c.gbl[j - 1];
    }
    m.ICGDEF = 1;
    m.NCGDEF = 2;
    EXPECT_EQ(sb.run(cg_fd_def), "");
    const std::vector<std::string> r = records(sb.dir.read("corvane_def.dat"));
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[2], c.middle);
  }
}

TEST(CgDef, EqualEndDeflectionsDrawALineParallelToTheChord) {
  Sandbox sb;
  Model& m = sb.s.m;
  build_frame(m, "B2D_LIN", {{0.0, 0.0}, {8.0, 0.0}}, {{1, 2, 1}}, {{1.0, 1.0}},
              {{0, 1, 0, 0, 2, 0}}, 2);
  m.NEQNOD(1, 2) = 1;
  m.NEQNOD(2, 2) = 2;
  m.case1().TTLDOF(1) = m.case1().TTLDOF(2) = 0.25;
  m.ICGDEF = 1;
  m.NCGDEF = 4;
  EXPECT_EQ(sb.run(cg_fd_def), "");
  EXPECT_EQ(sb.dir.read("corvane_def.dat"),
            crlf("      1     0.00000E+00     0.25000E+01     0.00000E+00\n"
                 "      2     0.80000E+01     0.25000E+01     0.00000E+00\n"
                 "      3     0.20000E+01     0.25000E+01     0.00000E+00\n"
                 "      4     0.40000E+01     0.25000E+01     0.00000E+00\n"
                 "      5     0.60000E+01     0.25000E+01     0.00000E+00\n"
                 "Faces:\n"
                 "      1      3.\n"
                 "      3      4.\n"
                 "      4      5.\n"
                 "      5      2.\n"));
}

TEST(CgDef, ExistingFileStopsTheRunUntouchedAndNoTable) {
  Sandbox sb;
  Model& m = sb.s.m;
  two_beams(m);
  m.ICGDEF = m.ICGXLS = 1;
  sb.dir.write("corvane_def.dat", "old\n");
  EXPECT_EQ(sb.run(cg_fd_def), "stop");
  EXPECT_EQ(sb.io.console, crlf("          10 error: can not open C:\\corvane\\corvane_def.dat \n"));
  EXPECT_EQ(sb.dir.read("corvane_def.dat"), "old\n");
  EXPECT_FALSE(sb.dir.exists("corvane_xls.xls"));
}

TEST(CgDef, TableAloneFillsUvnodeWithoutACgFile) {
  Sandbox sb;
  Model& m = sb.s.m;
  two_beams(m);
  m.ICGXLS = 1;
  m.NCGDEF = 1;
  EXPECT_EQ(sb.run(cg_fd_def), "");
  EXPECT_FALSE(sb.dir.exists("corvane_def.dat"));
  EXPECT_EQ(m.UVNODE(3, 2), 0.08);
  const std::vector<std::string> r = records(sb.dir.read("corvane_xls.xls"));
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[5], "    2>nodeB    0.30000E+02    0.10000E+03    0.30700E+02    0.10080E+03");
}

TEST(CgDef, SegmentCountBelowOneStopsBeforeAnyFile) {
  for (int ncgdef : {0, -3}) {
    Sandbox sb;
    Model& m = sb.s.m;
    two_beams(m);
    m.ICGDEF = m.ICGXLS = 1;
    m.NCGDEF = ncgdef;
    EXPECT_EQ(sb.run(cg_fd_def), "stop");
    EXPECT_EQ(sb.io.console, crlf(" error: NCGDEF<1/CG_FD_DEF\n"));
    EXPECT_FALSE(sb.dir.exists("corvane_def.dat"));
    EXPECT_FALSE(sb.dir.exists("corvane_xls.xls"));
  }
}

}  // namespace
}  // namespace corvane

// The deflection table: its rows for both families, its agreement with the deformed CG file,
// and its failures.
#include "export/xls_def.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/cg_def.h"
#include "export_fixture.h"
#include "test_support.h"

namespace corvane {
namespace {

using testing::crlf;
using testing::build_frame;
using testing::records;
using testing::Sandbox;
using testing::two_beams;

// With two nodes per truss element and no interior points, each element gives three records: a
// blank one, nodeA and nodeB.
TEST(XlsDef, TrussThreeRecordsPerElement) {
  Sandbox sb;
  Model& m = sb.s.m;
  // The second element runs from node 3 to node 1, so its nodeA row starts at (4, -3) and its
  // equation row begins with 2 and 3.
  build_frame(m, "T2D_LIN", {{0.0, 0.0}, {4.0, 0.0}, {4.0, -3.0}}, {{1, 2, 1}, {3, 1, 1}},
              {{1.0, 0.0}}, {{0, 0, 1, 0}, {2, 3, 0, 0}}, 3);
  // Entries left at zero are restrained, so node 1 and the Y of node 2 stay in place.
  m.NEQNOD(2, 1) = 1;
  m.NEQNOD(3, 1) = 2;
  m.NEQNOD(3, 2) = 3;
  m.case1().TTLDOF(1) = 0.01;
  m.case1().TTLDOF(2) = -0.02;
  m.case1().TTLDOF(3) = 0.5;
  m.ICGXLS = 1;
  EXPECT_EQ(sb.run(cg_fd_def), "");
  // Displacements show up tenfold in the last two columns: node 2 moves to 4 + 10·0.01 = 4.1, and
  // node 3 to 4 - 10·0.02 = 3.8 and -3 + 10·0.5 = 2.0.
  EXPECT_EQ(sb.dir.read("corvane_xls.xls"),
            crlf(" \n"
                 "    1>nodeA    0.00000E+00    0.00000E+00    0.00000E+00    0.00000E+00\n"
                 "    1>nodeB    0.40000E+01    0.00000E+00    0.41000E+01    0.00000E+00\n"
                 " \n"
                 "    2>nodeA    0.40000E+01   -0.30000E+01    0.38000E+01    0.20000E+01\n"
                 "    2>nodeB    0.00000E+00    0.00000E+00    0.00000E+00    0.00000E+00\n"));
  EXPECT_EQ(sb.io.console, crlf("  opened: C:\\corvane\\corvane_xls.xls\n"
                                "  closed: C:\\corvane\\corvane_xls.xls\n"));
}

TEST(XlsDef, BeamRowsPerElementForEachSegmentCount) {
  for (int ncgdef : {1, 2, 10}) {
    Sandbox sb;
    Model& m = sb.s.m;
    two_beams(m);
    m.ICGXLS = 1;
    m.NCGDEF = ncgdef;
    EXPECT_EQ(sb.run(cg_fd_def), "");
    const std::vector<std::string> r = records(sb.dir.read("corvane_xls.xls"));
    // NCGDEF segments have NCGDEF + 1 points, plus the blank record: 10 segments give 12 records,
    // one segment gives 3 with no interior row.
    const std::size_t per = ncgdef == 1 ? 3 : static_cast<std::size_t>(ncgdef) + 2;
    ASSERT_EQ(r.size(), 2 * per) << ncgdef;
    for (std::size_t e = 0; e < 2; ++e) {
      const std::string number = std::to_string(e + 1);
      EXPECT_EQ(r[e * per], " ");
      EXPECT_EQ(r[e * per + 1].substr(0, 11), "    " + number + ">nodeA");
      for (std::size_t i = 1; i + 2 < per; ++i) {
        // Interior rows carry only their point number, right-aligned in the 11 label columns.
        EXPECT_EQ(r[e * per + 1 + i].substr(0, 11), std::string(10, ' ') + std::to_string(i));
      }
      EXPECT_EQ(r[e * per + per - 1].substr(0, 11), "    " + number + ">nodeB");
      // A row is the 11-column label and four numbers of 15 columns: 11 + 4·15 = 71.
      for (std::size_t k = 1; k < per; ++k) EXPECT_EQ(r[e * per + k].size(), 71u);
    }
  }
}

// Without elements the file is still created and closed, but not even a blank record is written.
TEST(XlsDef, NoElementsGivesAnEmptyTable) {
  Sandbox sb;
  Model& m = sb.s.m;
  build_frame(m, "B2D_LIN", {{0.0, 0.0}}, {}, {}, {}, 0);
  m.ICGXLS = 1;
  EXPECT_EQ(sb.run(cg_fd_def), "");
  EXPECT_TRUE(sb.dir.exists("corvane_xls.xls"));
  EXPECT_EQ(sb.dir.read("corvane_xls.xls"), "");
  EXPECT_EQ(sb.io.console, crlf("  opened: C:\\corvane\\corvane_xls.xls\n"
                                "  closed: C:\\corvane\\corvane_xls.xls\n"));
}

// A beam model with translations, rotations, local and global loads on every element.
void loaded_beams(Model& m) {
  two_beams(m);
  const double lcl[2][4] = {{1.5, -2.0, 0.5, 3.0}, {-1.0, 0.25, 2.0, -4.0}};
  const double gbl[2][4] = {{0.75, 1.25, -0.5, 2.5}, {3.0, -1.5, 1.0, 0.5}};
  for (int e = 1; e <= 2; ++e) {
    for (int j = 1; j <= 4; ++j) {
      m.case1().LCLLOAD(e, j) = lcl[e - 1][j - 1];
      m.case1().GBLLOAD(e, j) = gbl[e - 1][j - 1];
    }
  }
  // Equations 3, 6 and 9 are the rotations of nodes 1 to 3; these replace the k / 100 values from
  // two_beams.
  m.case1().TTLDOF(3) = -0.004;
  m.case1().TTLDOF(6) = 0.002;
  m.case1().TTLDOF(9) = 0.001;
  m.EAEI(1, 1) = 250.0;
  m.EAEI(1, 2) = 3.0E4;
}

// Both outputs come from one run of the same model, and the fields are compared as text, so a
// difference in the last printed digit fails too.
TEST(XlsDef, DeformedPointsAreTheCgVerticesNumberForNumber) {
  Sandbox sb;
  Model& m = sb.s.m;
  loaded_beams(m);
  m.ICGDEF = m.ICGXLS = 1;  // NCGDEF = 10
  EXPECT_EQ(sb.run(cg_fd_def), "");
  const std::vector<std::string> cg = records(sb.dir.read("corvane_def.dat"));
  const std::vector<std::string> xls = records(sb.dir.read("corvane_xls.xls"));
  // Three nodes, nine interior vertices per beam, one further record and ten segments per beam: 42
  // records.
  ASSERT_EQ(cg.size(), 3u + 2 * 9 + 1 + 2 * 10);
  ASSERT_EQ(xls.size(), 2u * 12);
  // The deformed X, Y of a table row against the X, Y of a vertex record.
  auto same = [&](const std::string& row, int vertex) {
    const std::string& v = cg[static_cast<std::size_t>(vertex - 1)];
    EXPECT_EQ(std::stoi(v.substr(0, 7)), vertex);
    EXPECT_EQ(row.substr(41, 15), v.substr(8, 15)) << row << " / " << v;
    EXPECT_EQ(row.substr(56, 15), v.substr(24, 15)) << row << " / " << v;
  };
  const int ends[2][2] = {{1, 2}, {2, 3}};
  for (int e = 0; e < 2; ++e) {
    const std::size_t base = static_cast<std::size_t>(e) * 12;
    same(xls[base + 1], ends[e][0]);
    // Interior vertices are numbered after the three nodes, beam by beam: 4 to 12 for the first,
    // 13 to 21 for the second.
    for (int i = 1; i <= 9; ++i) same(xls[base + 1 + static_cast<std::size_t>(i)], 3 + 9 * e + i);
    same(xls[base + 11], ends[e][1]);
  }
  // The loads do bend the curves: the middle point is off its chord.
  EXPECT_NE(xls[6].substr(11, 30), xls[6].substr(41, 30));
}

TEST(XlsDef, ZeroScaleRepeatsTheUndeformedColumns) {
  Sandbox sb;
  Model& m = sb.s.m;
  loaded_beams(m);
  m.ICGXLS = 1;
  m.NCGDEF = 5;
  m.SCGDEF = 0.0;
  EXPECT_EQ(sb.run(cg_fd_def), "");
  const std::vector<std::string> r = records(sb.dir.read("corvane_xls.xls"));
  // Five segments give 7 records per beam, 14 in all.
  ASSERT_EQ(r.size(), 14u);
  for (const std::string& row : r) {
    if (row == " ") continue;
    EXPECT_EQ(row.substr(11, 30), row.substr(41, 30)) << row;
  }
  // Record 3 is interior point 2 of the first beam, two fifths of the way to (30, 40): (12, 16).
  EXPECT_EQ(r[3], "          2    0.12000E+02    0.16000E+02    0.12000E+02    0.16000E+02");
}

// The CG file is written and closed before the table is opened, so it is complete even though the
// run stops at the table.
TEST(XlsDef, ExistingTableStopsTheRunUntouched) {
  Sandbox sb;
  Model& m = sb.s.m;
  two_beams(m);
  m.ICGDEF = m.ICGXLS = 1;
  sb.dir.write("corvane_xls.xls", "old table");
  EXPECT_EQ(sb.run(cg_fd_def), "stop");
  EXPECT_EQ(sb.io.console, crlf("  opened: C:\\corvane\\corvane_def.dat\n"
                                "  closed: C:\\corvane\\corvane_def.dat\n"
                                "          10 error: can not open C:\\corvane\\corvane_xls.xls\n"));
  EXPECT_EQ(sb.dir.read("corvane_xls.xls"), "old table");
}

}  // namespace
}  // namespace corvane

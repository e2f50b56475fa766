// Member end forces: console and report blocks, restrained and out-of-range DOFs, element
// loads, the truss axial force, and the stops.
#include "elements/post_sysk.h"

#include <gtest/gtest.h>

#include "model_builder.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

// A bar from node 1 (0, 0), held, to node 2 (3, 4) on equations 1 and 2: L = 5, EA/L = 2,
// stretched by 0.5 along its axis.
void stretched_bar(Model& m) {
  // One material row with EA = 10 and EI = 0 serves the bar, so with L = 5 the axial stiffness is
  // 10/5 = 2.
  define_frame(m, "T2D_LIN", {{0, 0}, {3, 4}}, {{1, 2, 1}}, {{10.0, 0.0}});
  // Zeros mark the held translations of node 1. Node 2 takes equations 1 and 2, which are also the
  // only two in the system.
  number_frame(m, {{0, 0, 1, 2}}, 2);
  // The displacement (0.3, 0.4) is 0.5 · (3/5, 4/5), purely along the bar, so the force is 2 · 0.5
  // = 1 and its components are 0.6 and 0.8.
  m.case1().TTLDOF(1) = 0.3;
  m.case1().TTLDOF(2) = 0.4;
}

TEST(MemberForces, StretchedTrussBar) {
  // End forces −kδ·(cosΦ, sinΦ) at A and +kδ·(cosΦ, sinΦ) at B, axial force +kδ = 1.
  Sandbox sb;
  stretched_bar(sb.s.m);
  // An empty result means the routine ran to its end; a halted run returns "stop", as the last
  // test shows.
  EXPECT_EQ(sb.run(post_sysk), "");
  // The console carries the rows and the open and close messages, but not the axial force, which
  // appears only in the report.
  EXPECT_EQ(sb.io.console,
            crlf("  +----- Nodal Forces for <     1 > --------------------------------------+\n"
                 "    row#    1 dof#    0: 0.0000E+00  nodal force:-0.6000E+00\n"
                 "    row#    2 dof#    0: 0.0000E+00  nodal force:-0.8000E+00\n"
                 "    row#    3 dof#    1: 0.3000E+00  nodal force: 0.6000E+00\n"
                 "    row#    4 dof#    2: 0.4000E+00  nodal force: 0.8000E+00\n"
                 "  first opened: C:\\corvane\\corvane_out.txt\n"
                 "     closed: C:\\corvane\\corvane_out.txt\n"));
  EXPECT_EQ(sb.report(),
            crlf(" +---- Nodal Forces for <     1> -------------------------------------------+\n"
                 "           row#:     1  dof#:     0  dof: 0.0000E+00 Nodal Force:-0.6000E+00\n"
                 "           row#:     2  dof#:     0  dof: 0.0000E+00 Nodal Force:-0.8000E+00\n"
                 "           row#:     3  dof#:     1  dof: 0.3000E+00 Nodal Force: 0.6000E+00\n"
                 "           row#:     4  dof#:     2  dof: 0.4000E+00 Nodal Force: 0.8000E+00\n"
                 "    Axial Force in Truss Element: (+) for Tension : 0.1000E+01\n"));
}

TEST(MemberForces, StiffnessListingAndCompressedBar) {
  Sandbox sb;
  Model& m = sb.s.m;
  stretched_bar(m);
  // This switch adds the element stiffness matrix, headed by the equation numbers, between the
  // block's title and its rows. Its entries are EA/L times the products of the direction cosines:
  // 2 · 0.36 = 0.72, 2 · 0.48 = 0.96 and 2 · 0.64 = 1.28.
  m.IPELEK = 1;
  // Reversing both displacements shortens the bar by 0.5, so every force of the stretched case
  // changes sign and the axial force becomes −1, compression.
  m.case1().TTLDOF(1) = -0.3;
  m.case1().TTLDOF(2) = -0.4;
  EXPECT_EQ(sb.run(post_sysk), "");
  // 1 + 2 + 4 + 4 + 1 records.
  EXPECT_EQ(sb.report(),
            crlf(" +---- Nodal Forces for <     1> -------------------------------------------+\n"
                 "     ** element stiffness matrix **\n"
                 "      dof#          0          0          1          2\n"
                 "           0.7200E+00 0.9600E+00-0.7200E+00-0.9600E+00\n"
                 "           0.9600E+00 0.1280E+01-0.9600E+00-0.1280E+01\n"
                 "          -0.7200E+00-0.9600E+00 0.7200E+00 0.9600E+00\n"
                 "          -0.9600E+00-0.1280E+01 0.9600E+00 0.1280E+01\n"
                 "           row#:     1  dof#:     0  dof: 0.0000E+00 Nodal Force: 0.6000E+00\n"
                 "           row#:     2  dof#:     0  dof: 0.0000E+00 Nodal Force: 0.8000E+00\n"
                 "           row#:     3  dof#:     1  dof:-0.3000E+00 Nodal Force:-0.6000E+00\n"
                 "           row#:     4  dof#:     2  dof:-0.4000E+00 Nodal Force:-0.8000E+00\n"
                 "    Axial Force in Truss Element: (+) for Tension :-0.1000E+01\n"));
}

TEST(MemberForces, BeamStartsFromTheFixedEndForces) {
  // A clamped beam (L = 4, EA = 8, EI = 16) under a uniform load: with every DOF held, each end
  // force is its fixed-end force. A second, free member shows the stiffness part added to them.
  Sandbox sb;
  Model& m = sb.s.m;
  define_frame(m, "B2D_LIN", {{0, 0}, {4, 0}, {8, 0}}, {{1, 2, 1}, {2, 3, 1}}, {{8.0, 16.0}});
  // Element 1 has no equation at all, so its rows can show nothing but EQVLOAD. Element 2 is held
  // at node 2 and has equations 1 to 3 at node 3.
  number_frame(m, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 2, 3}}, 3);
  const double q[6] = {0, 6, 4, 0, 6, -4};  // qL/2 and qL²/12 for q = 3
  for (int j = 1; j <= 6; ++j) {
    m.case1().EQVLOAD(1, j) = q[j - 1];
    m.case1().EQVLOAD(2, j) = q[j - 1];
  }
  // Equation 2 is element 2's fifth slot. With 12EI/L³ = 3 and 6EI/L² = 6, the unit displacement
  // turns the fixed-end values into 6 − 3 = 3 and 4 − 6 = −2 at A, and 6 + 3 = 9 and −4 − 6 = −10
  // at B.
  m.case1().TTLDOF(2) = 1.0;  // node 3 moved up by 1
  EXPECT_EQ(sb.run(post_sysk), "");
  const std::string report = sb.report();
  const std::string first =
            crlf(" +---- Nodal Forces for <     1> -------------------------------------------+\n"
                 "           row#:     1  dof#:     0  dof: 0.0000E+00 Nodal Force: 0.0000E+00\n"
                 "           row#:     2  dof#:     0  dof: 0.0000E+00 Nodal Force: 0.6000E+01\n"
                 "           row#:     3  dof#:     0  dof: 0.0000E+00 Nodal Force: 0.4000E+01\n"
                 "           row#:     4  dof#:     0  dof: 0.0000E+00 Nodal Force: 0.0000E+00\n"
                 "           row#:     5  dof#:     0  dof: 0.0000E+00 Nodal Force: 0.6000E+01\n"
                 "           row#:     6  dof#:     0  dof: 0.0000E+00 Nodal Force:-0.4000E+01\n");
  // Only the start of the report is compared, which also pins element 1's block as the first thing
  // written.
  EXPECT_EQ(report.substr(0, first.size()), first);
  // Element 2: EQVLOAD + column 5 of ELEK (−3, 3 for the translations; 6, −6 for the moments).
  EXPECT_NE(report.find(crlf(
                "           row#:     2  dof#:     0  dof: 0.0000E+00 Nodal Force: 0.3000E+01\n"
                "           row#:     3  dof#:     0  dof: 0.0000E+00 Nodal Force:-0.2000E+01\n"
                "           row#:     4  dof#:     1  dof: 0.0000E+00 Nodal Force: 0.0000E+00\n"
                "           row#:     5  dof#:     2  dof: 0.1000E+01 Nodal Force: 0.9000E+01\n"
                "           row#:     6  dof#:     3  dof: 0.0000E+00 Nodal Force:-0.1000E+02\n")),
            std::string::npos)
      << report;
  // The axial force line belongs to trusses; a beam block ends with its sixth row.
  EXPECT_EQ(report.find("Axial Force"), std::string::npos);
}

TEST(MemberForces, EquationNumbersOutsideTheSystemContributeNothing) {
  Sandbox sb;
  Model& m = sb.s.m;
  stretched_bar(m);
  // Both numbers replace zeros at the held node, so the forces must equal those of the plain
  // stretched bar. The rows still print the odd numbers, with a displacement of zero.
  m.NEQELE(1, 1) = -1;
  m.NEQELE(1, 2) = 3;  // beyond NDOFS = 2
  // The run ends normally here, whereas cg_fd_def stops on equation numbers outside the system.
  EXPECT_EQ(sb.run(post_sysk), "");
  EXPECT_NE(sb.io.console.find(crlf("    row#    1 dof#   -1: 0.0000E+00  nodal force:-0.6000E+00\n"
                                    "    row#    2 dof#    3: 0.0000E+00  nodal force:-0.8000E+00\n")),
            std::string::npos)
      << sb.io.console;
}

TEST(MemberForces, NothingWithoutElementsAndStopOnAnUnknownFamily) {
  Sandbox none;
  // The family name is as unknown as the one below, but with no element to process it causes no
  // stop, and neither console nor file receives anything.
  define_frame(none.s.m, "X2D_LIN", {}, {}, {});
  number_frame(none.s.m, {}, 0);
  EXPECT_EQ(none.run(post_sysk), "");
  EXPECT_EQ(none.io.console, "");
  EXPECT_FALSE(none.dir.exists("corvane_out.txt"));

  Sandbox sb;
  stretched_bar(sb.s.m);
  // Replaces the valid truss name given to define_frame. The last letter alone sets it apart from
  // B2D_LIN, so a matching prefix is not enough.
  sb.s.m.ELE_LIB = "B2D_LIX";
  EXPECT_EQ(sb.run(post_sysk), "stop");
  // The message is the whole console output: the stop comes before any block title or row, and
  // before the report file is created.
  EXPECT_EQ(sb.io.console, crlf(" error ; ELE_LIB NOT identified /POST_SYSK \n"));
  EXPECT_FALSE(sb.dir.exists("corvane_out.txt"));
}

}  // namespace
}  // namespace corvane::testing

// The assembly: element data blocks in the report, the scatter into SYSK (linked DOFs
// included), and the stops of the assembly.
#include "elements/bau_sysk.h"

#include <gtest/gtest.h>

#include <vector>

#include "model_builder.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

std::vector<double> sysk(const Model& m) {
  return std::vector<double>(m.SYSK.data(), m.SYSK.data() + m.LSKYMAX);
}

// Node 1 free (equations 1, 2), nodes 2 and 3 held: a horizontal bar 1-2 (EA/L = 8/4), a
// vertical bar 3-1 pointing down (EA/L = 6/3), and a bar 2-3 with both ends held.
void two_bars_at_a_free_node(Model& m) {
  define_frame(m, "T2D_LIN", {{0, 0}, {4, 0}, {0, 3}}, {{1, 2, 1}, {3, 1, 2}, {2, 3, 1}},
               {{8.0, 0.0}, {6.0, 0.0}});
  number_frame(m, {{1, 2, 0, 0}, {0, 0, 1, 2}, {0, 0, 0, 0}}, 2);
}

TEST(Assembly, TrussBlocksAndSumsAtTheSharedNode) {
  Sandbox sb;
  Model& m = sb.s.m;
  two_bars_at_a_free_node(m);
  m.SYSK(2) = 99.0;  // cleared first
  EXPECT_EQ(sb.run(bau_sysk), "");
  EXPECT_EQ(sysk(m), (std::vector<double>{2.0, 2.0, 0.0}));
  EXPECT_EQ(sb.report(),
            crlf(" +---Element Data for <     1>----------------------------------------------+\n"
                 "    Length L,  cos\x83\xB3 &  sin\x83\xB3: 0.4000E+01 0.1000E+01 0.0000E+00\n"
                 "    Axial Stiffness       EA : 0.8000E+01\n"
                 " +---Element Data for <     2>----------------------------------------------+\n"
                 "    Length L,  cos\x83\xB3 &  sin\x83\xB3: 0.3000E+01 0.0000E+00-0.1000E+01\n"
                 "    Axial Stiffness       EA : 0.6000E+01\n"
                 " +---Element Data for <     3>----------------------------------------------+\n"
                 "    Length L,  cos\x83\xB3 &  sin\x83\xB3: 0.5000E+01-0.8000E+00 0.6000E+00\n"
                 "    Axial Stiffness       EA : 0.8000E+01\n"));
  EXPECT_EQ(sb.io.console, crlf("  first opened: C:\\corvane\\corvane_out.txt\n"
                                "     closed: C:\\corvane\\corvane_out.txt\n"
                                "  re-opened: C:\\corvane\\corvane_out.txt\n"
                                "     closed: C:\\corvane\\corvane_out.txt\n"
                                "  re-opened: C:\\corvane\\corvane_out.txt\n"
                                "     closed: C:\\corvane\\corvane_out.txt\n"));
}

TEST(Assembly, BeamBlockWithLoadsAndStiffnessListing) {
  // A cantilever of length 4 held at node 1 (L = 4, EA = 8, EI = 16).
  Sandbox sb;
  Model& m = sb.s.m;
  define_frame(m, "B2D_LIN", {{0, 0}, {4, 0}}, {{1, 2, 1}}, {{8.0, 16.0}});
  number_frame(m, {{0, 0, 0, 1, 2, 3}}, 3);
  m.IPELEK = 1;
  const double g[4] = {1.5, -2.0, 0.25, 1.0E-5}, l[4] = {0.0, -1.0, 0.0, -3.0};
  const double q[6] = {1, 2, 3, 4, 5, -123456.0};
  for (int j = 1; j <= 4; ++j) {
    m.case1().GBLLOAD(1, j) = g[j - 1];
    m.case1().LCLLOAD(1, j) = l[j - 1];
  }
  for (int j = 1; j <= 6; ++j) m.case1().EQVLOAD(1, j) = q[j - 1];
  EXPECT_EQ(sb.run(bau_sysk), "");
  // The lower right block of ELEK, the equations of node B.
  EXPECT_EQ(sysk(m), (std::vector<double>{2, 3, 0, 16, -6, 0}));
  EXPECT_EQ(sb.report(),
            crlf(" +---Element Data for <     1>----------------------------------------------+\n"
                 "    Length L,  cos\x83\xB3 &  sin\x83\xB3: 0.4000E+01 0.1000E+01 0.0000E+00\n"
                 "    Axial Stiffness       EA : 0.8000E+01\n"
                 "    Bending Stiffness      EI: 0.1600E+02\n"
                 "    Global Load (PA,QA,PB,QB): 0.1500E+01-0.2000E+01 0.2500E+00 0.1000E-04\n"
                 "    Local Load  (pa,qa,pb,qb): 0.0000E+00-0.1000E+01 0.0000E+00-0.3000E+01\n"
                 "    Nodal Forces (PA, QA, MA): 0.1000E+01 0.2000E+01 0.3000E+01\n"
                 "    Nodal Forces (PB, QB, MB): 0.4000E+01 0.5000E+01-0.1235E+06\n"
                 "       ** element stiffness matrix **\n"
                 "         0.2000E+01 0.0000E+00 0.0000E+00-0.2000E+01 0.0000E+00 0.0000E+00\n"
                 "         0.0000E+00 0.3000E+01 0.6000E+01 0.0000E+00-0.3000E+01 0.6000E+01\n"
                 "         0.0000E+00 0.6000E+01 0.1600E+02 0.0000E+00-0.6000E+01 0.8000E+01\n"
                 "        -0.2000E+01 0.0000E+00 0.0000E+00 0.2000E+01 0.0000E+00 0.0000E+00\n"
                 "         0.0000E+00-0.3000E+01-0.6000E+01 0.0000E+00 0.3000E+01-0.6000E+01\n"
                 "         0.0000E+00 0.6000E+01 0.8000E+01 0.0000E+00-0.6000E+01 0.1600E+02\n"));
}

TEST(Assembly, LinkedDofsOfOneElementGetBothMirrorEntries) {
  // Both end rotations on equation 1: 4EI/L + 2EI/L + 2EI/L + 4EI/L = 16 + 8 + 8 + 16. The
  // translations of node B on equations 2 and 3 keep their own entries.
  Sandbox sb;
  Model& m = sb.s.m;
  define_frame(m, "B2D_LIN", {{0, 0}, {4, 0}}, {{1, 2, 1}}, {{8.0, 16.0}});
  number_frame(m, {{0, 0, 1, 2, 3, 1}}, 3);
  EXPECT_EQ(sb.run(bau_sysk), "");
  // (1,1); (2,2), (1,2) = ELEK(3,4) + ELEK(4,6); (3,3), (2,3), (1,3) = ELEK(3,5) + ELEK(5,6).
  EXPECT_EQ(sysk(m), (std::vector<double>{48, 2, 0, 3, 0, -12}));

  // Two translations of one truss bar on one equation: the off-diagonal entry twice.
  Sandbox truss;
  define_frame(truss.s.m, "T2D_LIN", {{0, 0}, {3, 4}}, {{1, 2, 1}}, {{25.0, 0.0}});
  number_frame(truss.s.m, {{0, 0, 1, 1}}, 1);
  EXPECT_EQ(truss.run(bau_sysk), "");
  const Model& t = truss.s.m;  // a + 2b + d with a = 0.36·5, b = 0.48·5, d = 0.64·5
  EXPECT_DOUBLE_EQ(t.SYSK(1), 0.36 * 5 + 2 * (0.48 * 5) + 0.64 * 5);
  EXPECT_EQ(t.SYSK(1), t.ELEK(3, 3) + t.ELEK(3, 4) + t.ELEK(3, 4) + t.ELEK(4, 4));
}

TEST(Assembly, Stops) {
  {  // Unknown family: nothing written for the element.
    Sandbox sb;
    two_bars_at_a_free_node(sb.s.m);
    sb.s.m.ELE_LIB = "X2D_LIN";
    EXPECT_EQ(sb.run(bau_sysk), "stop");
    EXPECT_EQ(sb.io.console, crlf(" error: ELE_LIB NOT identified/ BAU_SYSK\n"));
    EXPECT_FALSE(sb.dir.exists("corvane_out.txt"));
  }
  {  // ... unless there is no element.
    Sandbox sb;
    Model& m = sb.s.m;
    define_frame(m, "X2D_LIN", {}, {}, {});
    number_frame(m, {}, 1);
    m.SYSK(1) = 5.0;
    EXPECT_EQ(sb.run(bau_sysk), "");
    EXPECT_EQ(m.SYSK(1), 0.0);
    EXPECT_EQ(sb.io.console, "");
  }
  {  // An equation beyond NDOFS stops after the element's block.
    Sandbox sb;
    Model& m = sb.s.m;
    two_bars_at_a_free_node(m);
    m.NEQELE(2, 4) = 5;
    EXPECT_EQ(sb.run(bau_sysk), "stop");
    const std::string& con = sb.io.console;
    EXPECT_EQ(con.substr(con.size() - 52),
              crlf("           5 error:clm#<=0 or NDOFS<clm#/LSKY_SWAP\n"));
    EXPECT_NE(sb.report().find("Element Data for <     2>"), std::string::npos);
  }
  {  // A zero-length element stops before its block; the earlier blocks are in the report.
    Sandbox sb;
    Model& m = sb.s.m;
    two_bars_at_a_free_node(m);
    m.XYNODE(3, 1) = 4.0;
    m.XYNODE(3, 2) = 0.0;
    EXPECT_EQ(sb.run(bau_sysk), "stop");
    const std::string& con = sb.io.console;
    EXPECT_EQ(con.substr(con.size() - 28), crlf(" error: ESPAN=0.0 /T2D_LIN\n"));
    EXPECT_NE(sb.report().find("Element Data for <     2>"), std::string::npos);
    EXPECT_EQ(sb.report().find("Element Data for <     3>"), std::string::npos);
  }
}

}  // namespace
}  // namespace corvane::testing

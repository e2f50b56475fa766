// The element stiffness matrices of the truss bar and the beam in global axes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "elements/b2d_lin.h"
#include "model_builder.h"
#include "elements/t2d_lin.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

using Matrix = std::vector<std::vector<double>>;

// Copies the leading NDOFEL by NDOFEL block of the 1-based ELEK into 0-based rows, so ELEK(3, 4)
// is read as k[2][3]. Taking the size from NDOFEL lets the same helper serve the 4 by 4 truss
// matrix and the 6 by 6 beam matrix.
Matrix elek(const Model& m) {
  Matrix k(m.NDOFEL, std::vector<double>(m.NDOFEL));
  for (int i = 1; i <= m.NDOFEL; ++i) {
    for (int j = 1; j <= m.NDOFEL; ++j) k[i - 1][j - 1] = m.ELEK(i, j);
  }
  return k;
}

// The matrix of one element from node 1 to node 2.
Matrix element(const std::string& lib, std::array<double, 2> a, std::array<double, 2> b,
               double ea, double ei) {
  // Each call builds its own sandbox, so two matrices compared in one expectation share no model
  // state.
  Sandbox sb;
  define_frame(sb.s.m, lib, {a, b}, {{1, 2, 1}}, {{ea, ei}});
  // A normal end returns the empty string and a stop returns "stop". The expectation is non-fatal,
  // so after an unexpected stop the matrix is still returned and the caller's comparison runs too.
  EXPECT_EQ(sb.run([&](Session& s) {
    if (lib == "T2D_LIN") t2d_lin(s, ea, 1, 2);
    else b2d_lin(s, ea, ei, 1, 2);
  }),
            "");
  return elek(sb.s.m);
}

// Exact comparison works here because EA/L = 0.5 and direction cosines of 0 and ±1 are represented
// without rounding.
TEST(TrussElement, AxisAlignedBars) {
  // EA/L = 2/4.
  EXPECT_EQ(element("T2D_LIN", {0, 0}, {4, 0}, 2.0, 0.0),
            (Matrix{{0.5, 0, -0.5, 0}, {0, 0, 0, 0}, {-0.5, 0, 0.5, 0}, {0, 0, 0, 0}}));
  // With cosΦ = 0 and sinΦ = 1 the stiffness moves to the Y equations, rows and columns 2 and 4.
  EXPECT_EQ(element("T2D_LIN", {0, 0}, {0, 4}, 2.0, 0.0),
            (Matrix{{0, 0, 0, 0}, {0, 0.5, 0, -0.5}, {0, 0, 0, 0}, {0, -0.5, 0, 0.5}}));
  EXPECT_EQ(element("T2D_LIN", {4, 0}, {0, 0}, 2.0, 0.0),
            element("T2D_LIN", {0, 0}, {4, 0}, 2.0, 0.0));
}

TEST(TrussElement, InclinedBars) {
  // 45 degrees, length √2, EA = 1: a = b = d = 0.5/√2.
  const Matrix k = element("T2D_LIN", {0, 0}, {1, 1}, 1.0, 0.0);
  const double t = 0.5 / std::sqrt(2.0);
  // Equal cosines give every entry the same magnitude, so only the sign varies: plus within one
  // node's 2 by 2 block, minus between the two nodes.
  const int sign[4][4] = {{1, 1, -1, -1}, {1, 1, -1, -1}, {-1, -1, 1, 1}, {-1, -1, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(k[i][j], sign[i][j] * t) << i << "," << j;
  }
  // Swapping the ends turns cosΦ and sinΦ round, and leaves every product as it was.
  EXPECT_EQ(element("T2D_LIN", {4, 6}, {1, 2}, 10.0, 0.0),
            element("T2D_LIN", {1, 2}, {4, 6}, 10.0, 0.0));
}

TEST(BeamElement, AxisAlignedMembers) {
  // L = 4, EA = 8, EI = 16: EA/L = 2, 12EI/L³ = 3, 6EI/L² = 6, 4EI/L = 16, 2EI/L = 8.
  EXPECT_EQ(element("B2D_LIN", {0, 0}, {4, 0}, 8.0, 16.0), (Matrix{
                                                              {2, 0, 0, -2, 0, 0},
                                                              {0, 3, 6, 0, -3, 6},
                                                              {0, 6, 16, 0, -6, 8},
                                                              {-2, 0, 0, 2, 0, 0},
                                                              {0, -3, -6, 0, 3, -6},
                                                              {0, 6, 8, 0, -6, 16},
                                                          }));
  // Turned upright, X becomes the transverse direction and takes 12EI/L³ = 3, while Y takes EA/L =
  // 2. The coupling of X with the rotations has the sign of −sinΦ at node A, hence −6.
  EXPECT_EQ(element("B2D_LIN", {0, 0}, {0, 4}, 8.0, 16.0), (Matrix{
                                                              {3, 0, -6, -3, 0, -6},
                                                              {0, 2, 0, 0, -2, 0},
                                                              {-6, 0, 16, 6, 0, 8},
                                                              {-3, 0, 6, 3, 0, 6},
                                                              {0, -2, 0, 0, 2, 0},
                                                              {-6, 0, 8, 6, 0, 16},
                                                          }));
  // Reversed: cosΦ = −1 turns the sign of the moment-translation coupling only.
  EXPECT_EQ(element("B2D_LIN", {4, 0}, {0, 0}, 8.0, 16.0), (Matrix{
                                                              {2, 0, 0, -2, 0, 0},
                                                              {0, 3, -6, 0, -3, -6},
                                                              {0, -6, 16, 0, 6, 8},
                                                              {-2, 0, 0, 2, 0, 0},
                                                              {0, -3, 6, 0, 3, 6},
                                                              {0, -6, 8, 0, 6, 16},
                                                          }));
}

TEST(BeamElement, InclinedMemberIsTheMemberAxisStiffnessTurned) {
  // From (1, 2) to (4, 6): L = 5, cosΦ = 0.6, sinΦ = 0.8. Reference: Tᵀ·k·T with the member
  // axis stiffness k and the rotation T of the member axes.
  const double ea = 7.0, ei = 3.0, L = 5.0, c = 0.6, s = 0.8;
  const Matrix got = element("B2D_LIN", {1, 2}, {4, 6}, ea, ei);
  // In numbers: a = 1.4, b12 = 0.288, b6 = 0.72, b4 = 2.4 and b2 = 1.2.
  const double a = ea / L, b12 = 12 * ei / (L * L * L), b6 = 6 * ei / (L * L);
  const double b4 = 4 * ei / L, b2 = 2 * ei / L;
  const Matrix k = {{a, 0, 0, -a, 0, 0},       {0, b12, b6, 0, -b12, b6},
                    {0, b6, b4, 0, -b6, b2},   {-a, 0, 0, a, 0, 0},
                    {0, -b12, -b6, 0, b12, -b6}, {0, b6, b2, 0, -b6, b4}};
  // T takes global components to member components, one 3 by 3 block per node. The rotation keeps
  // the factor 1 because it is about the same axis in both systems.
  Matrix t(6, std::vector<double>(6, 0.0));
  for (int n = 0; n < 2; ++n) {
    t[3 * n][3 * n] = c;
    t[3 * n][3 * n + 1] = s;
    t[3 * n + 1][3 * n] = -s;
    t[3 * n + 1][3 * n + 1] = c;
    t[3 * n + 2][3 * n + 2] = 1;
  }
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      double r = 0;
      // The first factor is indexed t[p][i], which is the transpose. Entry (0,0), for instance,
      // sums to c²·a + s²·b12 = 0.36·1.4 + 0.64·0.288 = 0.68832.
      for (int p = 0; p < 6; ++p) {
        for (int q = 0; q < 6; ++q) r += t[p][i] * k[p][q] * t[q][j];
      }
      // The reference rounds in a different order from the element routine, so it gets a
      // tolerance; symmetry is demanded exactly, bit for bit in value.
      EXPECT_NEAR(got[i][j], r, 1e-13) << i << "," << j;
      EXPECT_EQ(got[i][j], got[j][i]);
    }
  }
}

TEST(Elements, CoincidentNodesStopAndLeaveTheMatrixAsItWas) {
  struct Case { const char* lib; const char* message; };
  for (const Case c : {Case{"T2D_LIN", " error: ESPAN=0.0 /T2D_LIN\n"},
                       Case{"B2D_LIN", " error: ESPAN=0.0 /B2D_LIN\n"}}) {
    Sandbox sb;
    Model& m = sb.s.m;
    define_frame(m, c.lib, {{2, 3}, {2, 3}}, {{1, 2, 1}}, {{0.0, 0.0}});
    // A marker value: it survives only if the length check comes before the first write to ELEK(1,
    // 1).
    m.ELEK(1, 1) = 7.0;
    // NDOFEL is 4 for the truss, two translations at each of two nodes, and so selects the routine
    // that matches the library name.
    EXPECT_EQ(sb.run([&](Session& s) {
      if (m.NDOFEL == 4) t2d_lin(s, 0.0, 1, 2);
      else b2d_lin(s, 0.0, 0.0, 1, 2);
    }),
              "stop");
    EXPECT_EQ(sb.io.console, crlf(c.message));
    EXPECT_EQ(m.ELEK(1, 1), 7.0);
  }
  // Any positive length is accepted, however small, while its square does not underflow.
  EXPECT_GT(element("T2D_LIN", {0, 0}, {1e-100, 0}, 1.0, 0.0)[0][0], 1e99);
}

}  // namespace
}  // namespace corvane::testing

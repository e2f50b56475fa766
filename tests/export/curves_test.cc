// The curve functions of the member deflection curves: end values, known closed forms, the
// single-precision one sixth, and the zero-stiffness guards.
#include "export/curves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvane {
namespace {

TEST(Curves, AxialInterpolatesTheEndDisplacements) {
  EXPECT_EQ(def_axial(8.0, 3.0, -5.0, 0.0), 3.0);
  EXPECT_EQ(def_axial(8.0, 3.0, -5.0, 8.0), -5.0);
  EXPECT_EQ(def_axial(8.0, 3.0, -5.0, 2.0), 1.0);
}

TEST(Curves, HermiteMeetsEndDeflectionsAndRotations) {
  const double L = 4.0;
  EXPECT_EQ(def_hermite(L, 0.3, 0.7, -0.2, 0.1, 0.0), 0.3);
  EXPECT_EQ(def_hermite(L, 0.3, 0.7, -0.2, 0.1, L), -0.2);
  // A rotation at A alone: L·θ·ξ(1 − ξ)² (L/8·θ at the middle), slope θ at A, 0 at B.
  EXPECT_EQ(def_hermite(L, 0.0, 0.5, 0.0, 0.0, L / 2), 0.25);
  const double h = 1.0E-6;
  EXPECT_NEAR(def_hermite(L, 0.0, 0.5, 0.0, 0.0, h) / h, 0.5, 1.0E-5);
  EXPECT_NEAR(def_hermite(L, 0.0, 0.5, 0.0, 0.0, L - h) / h, 0.0, 1.0E-5);
  // A rotation at B alone: −L·θ·ξ²(1 − ξ).
  EXPECT_EQ(def_hermite(L, 0.0, 0.0, 0.0, 0.5, L / 2), -0.25);
  // Equal end deflections without rotations: a straight line parallel to the chord.
  for (double x : {0.5, 1.0, 2.5, 3.9}) EXPECT_NEAR(def_hermite(L, 0.2, 0.0, 0.2, 0.0, x), 0.2, 1e-15);
}

TEST(Curves, AxialLoadUsesTheSinglePrecisionSixth) {
  // At x = L the bracket is 3·c6 − 0.5 for a unit uniform load, which is 2^-26 with the
  // single-precision sixth (and 0 or nearly so with a double one).
  EXPECT_EQ(def_axload(1.0, 1.0, 1.0, 1.0, 1.0), std::ldexp(1.0, -26));
  EXPECT_EQ(def_axload(2.0, 3.0, 5.0, 7.0, 0.0), 0.0);
  // Uniform load p: p·x·(L − x)/(2·EA), up to the sixth's rounding.
  EXPECT_NEAR(def_axload(200.0, 10.0, 4.0, 4.0, 5.0), 4.0 * 5.0 * 5.0 / 400.0, 1.0E-7);
  // Load falling from pa at A to 0 at B: pa·x·(2L² − 3Lx + x²)/(6·L·EA).
  EXPECT_NEAR(def_axload(1.0, 3.0, 6.0, 0.0, 1.0), 6.0 * 1.0 * (18.0 - 9.0 + 1.0) / 18.0, 1.0E-6);
}

TEST(Curves, ZeroStiffnessDrawsNoLoadDisplacement) {
  EXPECT_EQ(def_axload(0.0, 10.0, 4.0, 5.0, 3.0), 0.0);
  EXPECT_EQ(def_trload(0.0, 10.0, 4.0, 5.0, 3.0), 0.0);
}

TEST(Curves, TransverseLoadOfTheClampedBeam) {
  const double EI = 3.0E4;
  const double L = 12.0;
  // Uniform q: q·x²(L − x)²/(24·EI), q·L⁴/(384·EI) at the middle.
  EXPECT_NEAR(def_trload(EI, L, 2.0, 2.0, L / 2), 2.0 * std::pow(L, 4) / (384.0 * EI), 1e-15);
  for (double x : {1.0, 4.5, 10.0}) {
    EXPECT_NEAR(def_trload(EI, L, 2.0, 2.0, x),
                2.0 * x * x * (L - x) * (L - x) / (24.0 * EI), 1e-15);
  }
  EXPECT_EQ(def_trload(EI, L, 2.0, 5.0, 0.0), 0.0);
  EXPECT_NEAR(def_trload(EI, L, 2.0, 5.0, L), 0.0, 1e-15);
  // Swapping the end intensities mirrors the curve.
  for (double x : {1.0, 4.5, 10.0}) {
    EXPECT_NEAR(def_trload(EI, L, 0.0, 3.0, x), def_trload(EI, L, 3.0, 0.0, L - x), 1e-15);
  }
  // A load rising from 0 at A to q at B: q·x²(L − x)²(2L + x)/(120·EI·L).
  const double x = 5.0;
  EXPECT_NEAR(def_trload(EI, L, 0.0, 3.0, x),
              3.0 * x * x * (L - x) * (L - x) * (2.0 * L + x) / (120.0 * EI * L), 1e-15);
}

}  // namespace
}  // namespace corvane

// The model store's two sizing steps and its zeroed, fail-safe tables.
#include "model/model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>

namespace corvane {
namespace {

TEST(ModelStore, BeamSizingCreatesEveryTableZeroed) {
  Model m;
  m.ELE_LIB = "B2D_LIN";
  // Two members of two nodes with three slots per node, so NDOFEL = 2 * 3 = 6; the differing
  // counts show up a swap of rows and columns in most of the tables below.
  m.MENTS = 2; m.NODES = 3; m.NSECTS = 1; m.NNODEL = 2; m.NDOFEL = 6;
  m.size_after_system();
  EXPECT_EQ(m.IENODE.rows(), 2); EXPECT_EQ(m.IENODE.cols(), 2);
  EXPECT_EQ(m.NEQNOD.rows(), 3); EXPECT_EQ(m.NEQNOD.cols(), 3);
  EXPECT_EQ(m.NEQELE.cols(), 6);
  EXPECT_EQ(m.ELEK.rows(), 6); EXPECT_EQ(m.ELEK.cols(), 6);
  EXPECT_TRUE(m.case1().EQVLOAD.exists()); EXPECT_EQ(m.case1().EQVLOAD.cols(), 6);
  EXPECT_EQ(m.case1().GBLLOAD.cols(), 4); EXPECT_EQ(m.case1().LCLLOAD.cols(), 4);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(m.UVNODE(n, 1), 0.0); EXPECT_EQ(m.XYNODE(n, 2), 0.0); EXPECT_EQ(m.NEQNOD(n, 3), 0);
  }
  // Row 2, column 6 is the last entry of the 2 by 6 table; indices start at 1.
  EXPECT_EQ(m.case1().EQVLOAD(2, 6), 0.0);
}

TEST(ModelStore, TrussSizingHasNoElementLoadTables) {
  Model m;
  m.ELE_LIB = "T2D_LIN";
  m.MENTS = 4; m.NODES = 3; m.NSECTS = 1; m.NNODEL = 2; m.NDOFEL = 4;
  m.size_after_system();
  EXPECT_EQ(m.ELEK.rows(), 4);
  EXPECT_EQ(m.NEQELE.cols(), 4);
  EXPECT_EQ(m.NEQNOD.cols(), 3);  // three slots per node whatever the family
  // A truss leaves these tables uncreated, which differs from a created table with no rows.
  EXPECT_FALSE(m.case1().EQVLOAD.exists());
  EXPECT_FALSE(m.case1().GBLLOAD.exists());
  EXPECT_FALSE(m.case1().LCLLOAD.exists());
}

TEST(ModelStore, ZeroAndNegativeCountsGiveEmptyTablesThatExist) {
  Model m;
  m.ELE_LIB = "B2D_LIN";
  // The negative node count must act as zero, giving XYNODE no rows.
  m.MENTS = 0; m.NODES = -5; m.NSECTS = 0; m.NNODEL = 2; m.NDOFEL = 6;
  m.size_after_system();
  EXPECT_TRUE(m.IENODE.exists()); EXPECT_EQ(m.IENODE.rows(), 0);
  EXPECT_TRUE(m.XYNODE.exists()); EXPECT_EQ(m.XYNODE.rows(), 0);
  // NDOFS belongs to the second step, so it is set between the two sizing calls.
  m.NDOFS = 0;
  m.size_in_dof();
  EXPECT_TRUE(m.LSKYCOL.exists()); EXPECT_EQ(m.LSKYCOL.size(), 0);
  EXPECT_TRUE(m.case1().PVEC.exists()); EXPECT_EQ(m.case1().PVEC.size(), 0);
  EXPECT_FALSE(m.SYSK.exists());  // sized by the solver once the element equations are known
}

TEST(ModelStore, AllocationFailureIsRefusedAsBadAlloc) {
  Table1<double> t;
  // At 8 bytes per double this count needs nearly 2^66 bytes, more than 64 bits can express, so a
  // wrapped byte count must not pass as a small request.
  EXPECT_THROW(t.create(std::numeric_limits<std::int64_t>::max()), std::bad_alloc);
  // A failed create must not leave the table marked as existing.
  EXPECT_FALSE(t.exists());
}

}  // namespace
}  // namespace corvane

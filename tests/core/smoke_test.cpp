#include <gtest/gtest.h>

#include "griddata/prx448_core.h"

TEST(Smoke, StartsAsThreeByTen) {
  griddata::Tprx448Core core;
  core.InitGridData();
  EXPECT_EQ(core.sgData.ColCount(), 3);
  EXPECT_EQ(core.sgData.RowCount(), 10);
}

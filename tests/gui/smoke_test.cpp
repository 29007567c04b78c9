#include <gtest/gtest.h>

#include "prx448u1.h"

TEST(GuiSmoke, WindowConstructs) {
  Tprx448f1 window;
  EXPECT_EQ(window.sgData.RowCount(), 10);
}

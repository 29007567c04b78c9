// The row map between view rows and grid rows: the identity and a chosen
// set of rows, both ways, and rows added to a set.

#include <gtest/gtest.h>

#include <vector>

#include "griddata/editing/row_map.h"

using griddata::RowMap;

TEST(RowMap, IdentityShowsEveryRowInItsPlace) {
  RowMap map;
  EXPECT_TRUE(map.IsIdentity());
  EXPECT_EQ(map.ViewRowCount(), 0);
  map.SetIdentity(10);
  EXPECT_EQ(map.ViewRowCount(), 10);
  for (int32_t r : {0, 4, 9}) {
    EXPECT_EQ(map.ToGridRow(r), r);
    EXPECT_EQ(map.ToViewRow(r), r);
  }
  EXPECT_EQ(map.ToViewRow(10), -1);
  EXPECT_EQ(map.ToViewRow(-1), -1);
  EXPECT_EQ(map.ViewRowsBefore(12), 10);
  map.AddRows({3});  // nothing to add to every row
  EXPECT_TRUE(map.IsIdentity());
  EXPECT_EQ(map.ViewRowCount(), 10);
}

TEST(RowMap, ChosenRowsBothWays) {
  RowMap map;
  map.SetRows({2, 5, 6, 40});
  EXPECT_FALSE(map.IsIdentity());
  ASSERT_EQ(map.ViewRowCount(), 4);
  const std::vector<int32_t> grid = {2, 5, 6, 40};
  for (int32_t v = 0; v < 4; ++v) {
    EXPECT_EQ(map.ToGridRow(v), grid[static_cast<size_t>(v)]);
    EXPECT_EQ(map.ToViewRow(grid[static_cast<size_t>(v)]), v);
  }
  // Rows not shown, between, before and after the shown ones.
  struct Case {
    int32_t gridRow;
    int32_t before;
  };
  for (const Case& c : {Case{0, 0}, Case{3, 1}, Case{7, 3}, Case{39, 3}, Case{41, 4}}) {
    EXPECT_EQ(map.ToViewRow(c.gridRow), -1) << c.gridRow;
    EXPECT_EQ(map.ViewRowsBefore(c.gridRow), c.before) << c.gridRow;
  }
  map.SetRows({});
  EXPECT_FALSE(map.IsIdentity());
  EXPECT_EQ(map.ViewRowCount(), 0);
  EXPECT_EQ(map.ToViewRow(0), -1);
  map.SetIdentity(3);
  EXPECT_EQ(map.ToViewRow(2), 2);
}

TEST(RowMap, AddedRowsTakeTheirPlaceInOrder) {
  RowMap map;
  map.SetRows({2, 5, 40});
  map.AddRows({41, 5, 0, 7, 7});
  ASSERT_EQ(map.ViewRowCount(), 6);
  const std::vector<int32_t> expected = {0, 2, 5, 7, 40, 41};
  for (int32_t v = 0; v < 6; ++v) EXPECT_EQ(map.ToGridRow(v), expected[static_cast<size_t>(v)]);
  EXPECT_EQ(map.ToViewRow(7), 3);
}

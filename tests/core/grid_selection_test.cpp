#include "griddata/editing/grid_selection.h"

#include <gtest/gtest.h>

namespace {

using griddata::GridSelection;
using griddata::ViewBlock;
using griddata::ViewCell;

TEST(GridSelection, BlockRunsCornerToCornerWhicheverWayItWasDrawn) {
  struct Case {
    ViewCell current, anchor;
    ViewBlock block;
  };
  const Case cases[] = {
      {{2, 3}, {2, 3}, {2, 3, 2, 3}},
      {{4, 5}, {1, 2}, {1, 2, 4, 5}},
      {{1, 5}, {4, 2}, {1, 2, 4, 5}},
      {{0, 0}, {3, 9}, {0, 0, 3, 9}},
  };
  for (const Case& c : cases) {
    const GridSelection sel{c.current, c.anchor};
    EXPECT_EQ(sel.Corners(), c.block);
    EXPECT_EQ(sel.Block(10, 20), c.block);
  }
}

TEST(GridSelection, WholeRowsAndColumnsStretchToTheView) {
  GridSelection sel{{2, 3}, {4, 5}};
  sel.allRows = true;
  EXPECT_EQ(sel.Block(6, 8), (ViewBlock{2, 0, 4, 7}));
  sel.allCols = true;
  EXPECT_EQ(sel.Block(6, 8), (ViewBlock{0, 0, 5, 7}));
  EXPECT_EQ(sel.Corners(), (ViewBlock{2, 3, 4, 5})) << "the corners ignore the stretch";
}

TEST(GridSelection, MoveWithoutExtendCollapsesTheBlockAndDropsTheStretch) {
  GridSelection sel{{1, 1}, {3, 3}, true, true};
  sel.MoveTo({5, 6}, true);
  EXPECT_EQ(sel.anchor, (ViewCell{3, 3}));
  EXPECT_TRUE(sel.allRows && sel.allCols);
  sel.MoveTo({2, 2}, false);
  EXPECT_EQ(sel, (GridSelection{{2, 2}, {2, 2}}));
}

TEST(GridSelection, ClampKeepsBothEndsInsideTheView) {
  GridSelection sel{{9, -1}, {-3, 40}, true, false};
  sel.Clamp(4, 10);
  EXPECT_EQ(sel, (GridSelection{{3, 0}, {0, 9}, true, false}));
}

}  // namespace

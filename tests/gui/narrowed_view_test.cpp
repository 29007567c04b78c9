// The grid's narrowed views: narrowing the rows shown to some of them, the
// rows like the current cell (Ctrl+Shift+L), the bad rows, views stacked on
// one another, and every row again (Ctrl+Shift+B).

#include <vector>

#include "grid_fixture.h"

namespace {

class NarrowedView : public GridFixture {};

}  // namespace

TEST_F(NarrowedView, NarrowToRowsKeepsOnlyRowsShownAndMakesTheFirstCurrent) {
  Load(kSixLines);
  Browse(2, 5);
  grid->ShowOnlyRows({0, 2, 3, 5});
  // Row 1 is not shown now, so it stays out.
  EXPECT_TRUE(grid->NarrowToRows({1, 3, 5}));
  ASSERT_EQ(grid->ViewRowCount(), 2);
  EXPECT_EQ(grid->RowMapping().ToGridRow(0), 3);
  EXPECT_EQ(grid->RowMapping().ToGridRow(1), 5);
  EXPECT_EQ(grid->CurrentRow(), 3);
  EXPECT_EQ(grid->CurrentCol(), 2);
  EXPECT_EQ(grid->ViewSelection(), QRect(2, 0, 1, 1));
  // None of them shown: the view stays as it was.
  EXPECT_FALSE(grid->NarrowToRows({0, 1}));
  EXPECT_EQ(grid->ViewRowCount(), 2);
  EXPECT_FALSE(grid->NarrowToRows({}));
  EXPECT_EQ(grid->CurrentRow(), 3);
}

TEST_F(NarrowedView, NarrowToRowsClosesAnOpenEditFirst) {
  Load(kSixLines);
  Browse(1, 4);
  Type("NY");
  ASSERT_TRUE(grid->IsEditing());
  EXPECT_TRUE(grid->NarrowToRows({0, 4}));
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(Cell(1, 4), "NY");
  EXPECT_FALSE(IsBad(1, 4));
  EXPECT_EQ(grid->CurrentRow(), 0);
}

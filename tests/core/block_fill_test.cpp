// One text into a whole block: the cells written, those left alone, the rows
// a narrowed view does not show, the undo step (joined with the open edit's
// change of the current cell), and a failed fill put back.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "batch_support.h"
#include "griddata/editing/block_fill.h"
#include "griddata/editing/edit_history.h"
#include "griddata/grid_error.h"
#include "griddata/storage/string_grid.h"

using namespace griddata;
using testing_fakes::WrittenBy;

namespace {

// Column 1 of six rows: MA, TX, "", ma, NY, TX; column 0 holds row tags.
struct Fill : ::testing::Test {
  Fill() {
    const char* const states[] = {"MA", "TX", "", "ma", "NY", "TX"};
    for (int32_t r = 0; r < 6; ++r) {
      grid.SetCells(0, r, "id" + std::to_string(r));
      grid.SetCells(1, r, states[r]);
    }
    rows.SetIdentity(grid.RowCount());
  }
  std::vector<CellChange> FillOf(const ViewBlock& block, std::string_view text,
                                 const std::function<void(const CellChange&)>& told = {}) {
    return WrittenBy(grid, [&](CellBatch& batch) { FillBlock(batch, rows, block, text); }, told);
  }
  std::vector<std::string> Column(int32_t col) const {
    std::vector<std::string> texts;
    for (int32_t r = 0; r < grid.RowCount(); ++r) texts.emplace_back(grid.CellText(col, r));
    return texts;
  }
  StringGrid grid{3, 6};
  RowMap rows;
};

}  // namespace

TEST_F(Fill, WritesOnlyTheCellsWhoseTextChanges) {
  std::vector<CellChange> told;
  const std::vector<CellChange> changes =
      FillOf(ViewBlock{1, 0, 1, 5}, "MA", [&](const CellChange& c) { told.push_back(c); });
  EXPECT_EQ(Column(1), (std::vector<std::string>{"MA", "MA", "MA", "MA", "MA", "MA"}));
  ASSERT_EQ(changes.size(), 5u);  // row 0 held MA already
  EXPECT_EQ(changes[0].row, 1);
  EXPECT_EQ(changes[0].before, "TX");
  EXPECT_EQ(changes[0].after, "MA");
  EXPECT_EQ(changes[1].before, "");
  EXPECT_EQ(told.size(), changes.size());
  EXPECT_EQ(Column(0)[3], "id3");  // outside the block

  // A block of two columns, cut to the grid; a text with a NUL kept up to it.
  const std::vector<CellChange> wide = FillOf(ViewBlock{1, 4, 9, 9}, std::string("ab\0cd", 5));
  EXPECT_EQ(wide.size(), 4u);  // (1, 4), (2, 4), (1, 5), (2, 5)
  EXPECT_EQ(grid.CellText(2, 5), "ab");
  EXPECT_TRUE(FillOf(ViewBlock{0, 6, 2, 8}, "x").empty());  // below the last row
}

TEST_F(Fill, InANarrowedViewOnlyTheRowsShown) {
  rows.SetRows({1, 3, 5});
  const std::vector<CellChange> changes = FillOf(ViewBlock{1, 0, 1, 2}, "CA");
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[1].row, 3);  // grid rows
  EXPECT_EQ(Column(1), (std::vector<std::string>{"MA", "CA", "", "CA", "NY", "CA"}));
}

TEST_F(Fill, OneUndoStepWithTheEditOfTheCurrentCell) {
  // The edit opened on (1, 1) and typed NY into it; the fill then writes NY
  // into the rest of the block, one step with the edit's change.
  EditHistory history;
  history.Begin(grid);
  history.Note(grid, 1, 1);
  grid.SetCells(1, 1, "NY");
  const BatchOutcome filled = ApplyAsOneStep(
      grid, history, [&](CellBatch& batch) { FillBlock(batch, rows, ViewBlock{1, 0, 1, 5}, "NY"); }, {}, true);
  EXPECT_EQ(filled.cells, 4);  // rows 0, 2, 3, 5; row 1 holds NY already, row 4 too
  history.End(grid);           // the edit's close: its change is in the step already
  ASSERT_EQ(history.UndoSteps(), 1u);

  const EditStep* step = history.Undo(grid);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"MA", "TX", "", "ma", "NY", "TX"}));
  EXPECT_EQ((std::vector<int32_t>{step->left, step->top, step->right, step->bottom}),
            (std::vector<int32_t>{1, 0, 1, 5}));
  history.Redo(grid);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"NY", "NY", "NY", "NY", "NY", "NY"}));

}

TEST_F(Fill, AFailedFillPutsEveryCellBack) {
  const std::vector<std::string> before = Column(1);
  int calls = 0;
  const auto failOnThird = [&](const CellChange&) {
    if (++calls == 3) ThrowOutOfRange(9, 9);
  };
  EXPECT_THROW(FillOf(ViewBlock{1, 0, 1, 5}, "CA", failOnThird), GridError);
  EXPECT_EQ(Column(1), before);
  EXPECT_EQ(calls, 6);  // three written, then all three told again as they were put back
}

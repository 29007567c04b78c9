// Undo and redo of the user's changes to cells: texts restored exactly, the
// block of a step, redo dropped by a new change, and the caps on the history.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "griddata/edit_history.h"
#include "griddata/string_grid.h"

using namespace griddata;

namespace {

// A 3 x 10 grid whose cells hold their own tags, as if loaded.
struct History : ::testing::Test {
  History() {
    for (int32_t r = 0; r < 10; ++r)
      for (int32_t c = 0; c < 3; ++c) grid.SetCells(c, r, Tag(c, r));
  }
  static std::string Tag(int32_t c, int32_t r) {
    std::string tag = "c";
    tag += std::to_string(c);
    tag += 'r';
    tag += std::to_string(r);
    return tag;
  }
  std::vector<std::vector<std::string>> All() const {
    std::vector<std::vector<std::string>> rows;
    for (int32_t r = 0; r < grid.RowCount(); ++r) rows.push_back(grid.Rows(r));
    return rows;
  }
  // One change to a block: the cells set to `text` (a cut when empty).
  void Change(EditHistory& h, int32_t left, int32_t top, int32_t right, int32_t bottom, const std::string& text) {
    h.Begin(grid, left, top, right, bottom);
    for (int32_t r = top; r <= bottom; ++r)
      for (int32_t c = left; c <= right; ++c) grid.SetCells(c, r, text);
    h.End(grid);
  }
  StringGrid grid{3, 10};
};

std::string Numbered(size_t i, size_t padding) {
  std::string text = std::to_string(i);
  text.append(padding, 'x');
  return text;
}

}  // namespace

TEST_F(History, UndoAndRedoRestoreTheTextsExactly) {
  EditHistory history;
  const auto loaded = All();
  Change(history, 0, 2, 2, 4, "");  // a cut
  const auto cut = All();
  history.Begin(grid, 1, 3, 2, 9);   // a paste noted larger than what it writes
  grid.SetCells(1, 3, "pasted\tlike");
  grid.SetCells(2, 3, std::string(1000, 'p'));
  grid.SetCells(1, 4, "");          // already empty: no change
  history.End(grid);
  const auto pasted = All();
  ASSERT_EQ(history.UndoSteps(), 2u);

  const EditStep* step = history.Undo(grid);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->cells.size(), 2u);
  EXPECT_EQ((std::vector<int32_t>{step->left, step->top, step->right, step->bottom}), (std::vector<int32_t>{1, 3, 2, 3}));
  EXPECT_EQ(All(), cut);
  step = history.Undo(grid);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ((std::vector<int32_t>{step->left, step->top, step->right, step->bottom}), (std::vector<int32_t>{0, 2, 2, 4}));
  EXPECT_EQ(All(), loaded);
  EXPECT_EQ(history.Undo(grid), nullptr);
  EXPECT_EQ(All(), loaded);

  ASSERT_NE(history.Redo(grid), nullptr);
  EXPECT_EQ(All(), cut);
  ASSERT_NE(history.Redo(grid), nullptr);
  EXPECT_EQ(All(), pasted);
  EXPECT_EQ(history.Redo(grid), nullptr);
}

TEST_F(History, NoChangeNoStepAndANewChangeDropsTheRedo) {
  EditHistory history;
  Change(history, 0, 0, 0, 0, "c0r0");  // the same text again
  EXPECT_EQ(history.UndoSteps(), 0u);
  Change(history, 0, 0, 0, 0, "one");
  Change(history, 0, 1, 0, 1, "two");
  ASSERT_NE(history.Undo(grid), nullptr);
  EXPECT_EQ(history.RedoSteps(), 1u);
  Change(history, 2, 5, 2, 5, "three");
  EXPECT_EQ(history.RedoSteps(), 0u);
  EXPECT_EQ(history.Redo(grid), nullptr);
  EXPECT_EQ(grid.Cells(0, 1), "c0r1");
  history.Clear();
  EXPECT_EQ(history.Undo(grid), nullptr);
  EXPECT_EQ(grid.Cells(2, 5), "three");
  EXPECT_EQ(history.Bytes(), 0u);
}

TEST_F(History, OldestStepsGoFirstPastTheCaps) {
  struct CapCase {
    const char* name;
    size_t maxBytes;
    size_t maxSteps;
    size_t textBytes;
    size_t kept;  // of 150 steps
  };
  const std::vector<CapCase> cases = {
      {"the default caps keep every small step", EditHistory::kMaxBytes, EditHistory::kMaxSteps, 10, 150},
      {"a count cap of 100", EditHistory::kMaxBytes, 100, 10, 100},
      {"a byte cap of 20 big steps", 20 * (2 * 10000 + 400), 1000, 10000, 20},  // each holds its text twice
      {"one step larger than the byte cap", 5000, 1000, 10000, 0},
  };
  for (const CapCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    StringGrid g(3, 10);
    EditHistory history(tc.maxBytes, tc.maxSteps);
    for (size_t i = 0; i < 150; ++i) {
      history.Begin(g, 0, 0, 0, 0);
      g.SetCells(0, 0, Numbered(i, tc.textBytes));
      history.End(g);
      EXPECT_LE(history.Bytes(), tc.maxBytes);
    }
    EXPECT_EQ(history.UndoSteps(), tc.kept);
    size_t undone = 0;
    while (history.Undo(g) != nullptr) ++undone;
    EXPECT_EQ(undone, tc.kept);
    // Undoing every kept step gives the text from before the oldest kept one.
    const std::string expected = tc.kept == 150 ? "" : Numbered(149 - tc.kept, tc.textBytes);
    EXPECT_TRUE(g.Cells(0, 0) == expected) << g.Cells(0, 0).substr(0, 8);
  }
}

TEST(EditHistoryBlocks, OneStepOverBlocksNotedApart) {
  griddata::StringGrid grid(3, 6);
  for (int32_t r = 0; r < 6; ++r) grid.SetCells(0, r, std::to_string(r));
  griddata::EditHistory history;
  // Rows 1 and 4 of a view that shows only some rows.
  history.Begin(grid, 0, 1, 0, 1);
  history.Note(grid, 0, 4, 0, 4);
  grid.SetCells(0, 1, "x");
  grid.SetCells(0, 4, "y");
  history.End(grid);
  ASSERT_EQ(history.UndoSteps(), 1u);
  const griddata::EditStep* step = history.Undo(grid);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(grid.Cells(0, 1), "1");
  EXPECT_EQ(grid.Cells(0, 4), "4");
  EXPECT_EQ(step->top, 1);
  EXPECT_EQ(step->bottom, 4);
  EXPECT_EQ(step->cells.size(), 2u);
  // Nothing begun: nothing noted, no step, and the redo stays.
  history.Note(grid, 0, 0, 0, 0);
  grid.SetCells(0, 0, "q");
  history.End(grid);
  EXPECT_EQ(history.UndoSteps(), 0u);
  EXPECT_EQ(history.RedoSteps(), 1u);
}

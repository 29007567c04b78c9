// Undo and redo of the user's changes to cells: texts restored exactly, the
// block of a step, redo dropped by a new change, the caps on the history, the
// memory it holds, and steps made elsewhere.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/heap_in_use.h"
#include "griddata/editing/edit_history.h"
#include "griddata/storage/string_grid.h"

using namespace griddata;
using testing_fakes::HeapInUse;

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
  // One change to a block: the cells set to `text` (a cut when empty), each
  // noted before it is written, as the grid widget's cut and paste do.
  void Change(EditHistory& h, int32_t left, int32_t top, int32_t right, int32_t bottom, const std::string& text) {
    h.Begin(grid);
    for (int32_t r = top; r <= bottom; ++r) {
      for (int32_t c = left; c <= right; ++c) {
        if (grid.CellText(c, r) != text) h.Note(grid, c, r);
        grid.SetCells(c, r, text);
      }
    }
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
  history.Begin(grid);  // a paste
  for (const auto& [c, r] : {std::pair{1, 3}, {2, 3}, {1, 4}, {2, 9}}) history.Note(grid, c, r);
  grid.SetCells(1, 3, "pasted\tlike");
  grid.SetCells(2, 3, std::string(1000, 'p'));
  grid.SetCells(1, 4, "");          // already empty: noted, but no change
  history.Note(grid, 7, 3);         // outside the grid: nothing noted
  history.End(grid);
  const auto pasted = All();
  ASSERT_EQ(history.UndoSteps(), 2u);

  const EditStep* step = history.Undo(grid);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->Cells(), 2);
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
      history.Begin(g);
      history.Note(g, 0, 0);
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

// A change holds only the cells it changed: a cut of a large empty block
// notes none of them, and the earlier steps stay.
TEST(HistoryOfALargeGrid, ACutOfAnEmptyBlockKeepsTheEarlierSteps) {
  StringGrid grid(7, 200000);
  for (int32_t r = 0; r < 200000; ++r) grid.SetCells(0, r, "id");
  EditHistory history;
  for (int32_t r = 0; r < 20; ++r) {
    history.Begin(grid);
    history.Note(grid, 0, r);
    grid.SetCells(0, r, "edited");
    history.End(grid);
  }
  history.Begin(grid);  // columns 1 to 6 hold nothing: the cut notes no cell
  for (int32_t r = 0; r < 200000; ++r)
    for (int32_t c = 1; c < 7; ++c) grid.SetCells(c, r, "");
  history.End(grid);
  history.Begin(grid);
  history.Note(grid, 0, 100);
  grid.SetCells(0, 100, "one more");
  history.End(grid);
  EXPECT_EQ(history.UndoSteps(), 21u);
  EXPECT_LT(history.Bytes(), size_t{1} << 20);
  while (history.Undo(grid) != nullptr) {
  }
  for (int32_t r : {0, 19, 100}) EXPECT_EQ(grid.Cells(0, r), "id");
}

// What Bytes() counts is what the steps hold, and Clear gives it all back.
TEST(HistoryOfALargeGrid, CountsTheMemoryItHoldsAndGivesItBackOnClear) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator is not the program's";
#endif
#ifndef __GLIBC__
  GTEST_SKIP() << "the heap is measured through glibc";
#endif
  // Texts inside the strings, just past them, and long ones.
  const std::vector<std::string> texts = {"MA", "Boston", std::string(20, 'b'), std::string(45, 'c'),
                                          std::string(300, 'd')};
  StringGrid grid(6, 50000);
  for (int32_t r = 0; r < grid.RowCount(); ++r)
    for (int32_t c = 0; c < 6; ++c) grid.SetCells(c, r, texts[static_cast<size_t>(r + c) % texts.size()]);
  auto history = std::make_unique<EditHistory>(size_t{1} << 30);
  // A paste over every cell, then a few small edits.
  history->Begin(grid);
  for (int32_t r = 0; r < grid.RowCount(); ++r) {
    for (int32_t c = 0; c < 6; ++c) {
      history->Note(grid, c, r);
      grid.SetCells(c, r, texts[static_cast<size_t>(r + c + 1) % texts.size()]);
    }
  }
  history->End(grid);
  for (int32_t r = 0; r < 100; ++r) {
    history->Begin(grid);
    history->Note(grid, 0, r);
    grid.SetCells(0, r, "typed");
    history->End(grid);
  }
  ASSERT_EQ(history->UndoSteps(), 101u);
  const size_t counted = history->Bytes();
  const size_t withSteps = HeapInUse();
  history->Clear();
  EXPECT_EQ(history->Bytes(), 0u);
  const size_t cleared = HeapInUse();
  history.reset();
  const size_t none = HeapInUse();
  const double held = static_cast<double>(withSteps - none);
  EXPECT_NEAR(static_cast<double>(counted), held, held * 0.1);
  EXPECT_LT(cleared - none, size_t{64} << 10) << "held on after Clear";
}

// A step made elsewhere (Replace All) joins the history as End's steps do.
TEST_F(History, AStepOfReadyChangesIsUndoneRedoneAndCapped) {
  EditHistory history(EditHistory::kMaxBytes, 3);
  Change(history, 0, 0, 0, 0, "first");
  ASSERT_NE(history.Undo(grid), nullptr);
  grid.SetCells(1, 2, "R");
  grid.SetCells(2, 7, "R");
  history.AddStep(grid, {CellChange{1, 2, "c1r2", "R"}, CellChange{2, 7, "c2r7", "R"}, CellChange{0, 9, "same", "same"}});
  EXPECT_EQ(history.RedoSteps(), 0u) << "a new step drops the redo";
  ASSERT_EQ(history.UndoSteps(), 1u);
  const EditStep* step = history.Undo(grid);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->Cells(), 2) << "cells with equal texts are left out";
  EXPECT_EQ((std::vector<int32_t>{step->left, step->top, step->right, step->bottom}), (std::vector<int32_t>{1, 2, 2, 7}));
  EXPECT_EQ(grid.Cells(1, 2), "c1r2");
  EXPECT_EQ(grid.Cells(2, 7), "c2r7");
  ASSERT_NE(history.Redo(grid), nullptr);
  EXPECT_EQ(grid.Cells(2, 7), "R");
  history.AddStep(grid, {});  // nothing changed: no step
  EXPECT_EQ(history.UndoSteps(), 1u);
  for (int i = 0; i < 4; ++i) history.AddStep(grid, {CellChange{0, 0, std::to_string(i), std::to_string(i + 1)}});
  EXPECT_EQ(history.UndoSteps(), 3u) << "the count cap";
  EditHistory small(1000);
  small.AddStep(grid, {CellChange{0, 0, "", std::string(5000, 'x')}});
  EXPECT_EQ(small.UndoSteps(), 0u) << "larger than the byte cap";
  // With a change begun, the step's place among the others is unknown.
  history.Begin(grid);
  history.AddStep(grid, {CellChange{0, 1, "a", "b"}});
  EXPECT_EQ(history.UndoSteps(), 0u);
  EXPECT_EQ(history.RedoSteps(), 0u);
}

// The cells' own texts: the store agrees with a plain map through any mix of
// writes, erasures and shrinks, keeps a text's bytes in place while a cell
// holds it, lets a text go with its last cell, and a fill of a whole loaded
// column costs a few bytes a cell, its undo step included.

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/heap_in_use.h"
#include "core/scratch_files.h"
#include "griddata/editing/cell_batch.h"
#include "griddata/editing/edit_history.h"
#include "griddata/prx448_core.h"
#include "griddata/storage/own_texts.h"
#include "griddata/storage/string_grid.h"


using namespace griddata;
using namespace testing_fakes;

namespace {

uint64_t Key(uint32_t col, uint32_t row) { return StringGrid::CellKey(static_cast<int32_t>(col), static_cast<int32_t>(row)); }

void ExpectSame(const OwnTexts& store, const std::map<uint64_t, std::string>& want, uint32_t cols, uint32_t rows) {
  ASSERT_EQ(store.Cells(), want.size());
  for (uint32_t r = 0; r < rows; ++r) {
    for (uint32_t c = 0; c < cols; ++c) {
      const std::string* got = store.Find(Key(c, r));
      const auto it = want.find(Key(c, r));
      ASSERT_EQ(got != nullptr, it != want.end()) << c << "," << r;
      if (got != nullptr) {
        ASSERT_EQ(*got, it->second) << c << "," << r;
      }
    }
  }
  std::map<std::string, int> distinct;
  for (const auto& [key, text] : want) ++distinct[text];
  EXPECT_EQ(store.DistinctTexts(), distinct.size());
}

}  // namespace

TEST(OwnTexts, AgreesWithAMapThroughWritesErasuresAndShrinks) {
  std::mt19937 random(34);
  OwnTexts store;
  std::map<uint64_t, std::string> want;
  const std::vector<std::string> texts = {"", "MA", "NY", "a text longer than a string keeps in itself", "x"};
  for (int round = 0; round < 6; ++round) {
    // Grow well past many rehashes, then shrink to a few through erasures.
    for (int i = 0; i < 3000; ++i) {
      const uint32_t col = random() % 9, row = random() % 400;
      const std::string text = random() % 3 == 0 ? texts[random() % texts.size()] : std::to_string(random() % 500);
      store.Set(Key(col, row), text);
      want[Key(col, row)] = text;
    }
    ExpectSame(store, want, 9, 400);
    for (int i = 0; i < 2500; ++i) {
      const uint32_t col = random() % 9, row = random() % 400;
      store.Erase(Key(col, row));
      want.erase(Key(col, row));
    }
    ExpectSame(store, want, 9, 400);
    const uint32_t cols = 9 - static_cast<uint32_t>(round), rows = 400 - 50 * static_cast<uint32_t>(round);
    store.EraseFrom(rows, cols);
    std::erase_if(want, [&](const auto& e) { return (e.first >> 32) >= rows || (e.first & 0xFFFFFFFFu) >= cols; });
    ExpectSame(store, want, 9, 400);
  }
  for (const auto& [key, text] : want) store.Erase(key);
  EXPECT_EQ(store.Cells(), 0u);
  EXPECT_EQ(store.DistinctTexts(), 0u);
}

TEST(OwnTexts, ATextStaysInPlaceWhileACellHoldsItAndGoesWithItsLastCell) {
  OwnTexts store;
  store.Set(Key(0, 0), "short");
  store.Set(Key(1, 0), "short");
  const std::string* held = store.Find(Key(0, 0));
  EXPECT_EQ(held, store.Find(Key(1, 0))) << "kept once";
  for (uint32_t r = 1; r < 5000; ++r) store.Set(Key(0, r), std::to_string(r));
  for (uint32_t r = 1; r < 5000; r += 2) store.Erase(Key(0, r));
  EXPECT_EQ(store.Find(Key(1, 0)), held);
  EXPECT_EQ(*held, "short");
  store.Set(Key(0, 0), "other");
  EXPECT_EQ(store.Find(Key(1, 0)), held);
  EXPECT_EQ(store.DistinctTexts(), 2u + 2499u);
  store.Erase(Key(1, 0));
  EXPECT_EQ(store.DistinctTexts(), 1u + 2499u) << "let go with its last cell";
}

// A fill of one column of a million loaded rows, one undo step, then its
// undo: the grid's own texts and the step together stay within 24 bytes a
// changed cell.
TEST(OwnTexts, AFillOfALoadedColumnCostsAFewBytesACellWithItsUndo) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator is not the program's";
#endif
#ifndef __GLIBC__
  GTEST_SKIP() << "the heap is measured through glibc";
#endif
  constexpr int32_t kRows = 1000000;
  ScratchDir scratch;
  ASSERT_TRUE(scratch.Made());
  std::string bytes;
  for (int32_t r = 0; r < kRows; ++r) bytes += "id" + std::to_string(r) + ",MA,Boston\n";
  ASSERT_TRUE(WriteBytes(scratch.Path("in.txt"), bytes));
  std::string().swap(bytes);
  Tprx448Core core;
  core.InitGridData();
  core.LoadFileToStringGrid(scratch.Path("in.txt"));
  ASSERT_EQ(core.sgData.RowCount(), kRows);
  EditHistory history;

  const size_t before = HeapInUse();
  const BatchOutcome made = ApplyAsOneStep(core.sgData, history, [](CellBatch& batch) {
    for (int32_t r = 0; r < kRows; ++r) batch.Write(1, r, "NY");
  });
  const size_t filled = HeapInUse();
  ASSERT_EQ(made.cells, kRows);
  ASSERT_FALSE(made.tooLargeToUndo);
  ASSERT_NE(history.Undo(core.sgData), nullptr);
  const size_t undone = HeapInUse();
  EXPECT_EQ(core.sgData.Cells(1, kRows - 1), "MA");
  const double perCellFilled = static_cast<double>(filled - before) / kRows;
  const double perCellUndone = static_cast<double>(undone - before) / kRows;
  std::cout << "bytes a cell: filled " << perCellFilled << ", undone " << perCellUndone << "\n";
  EXPECT_LE(perCellFilled, 24.0);
  EXPECT_LE(perCellUndone, 24.0);
}

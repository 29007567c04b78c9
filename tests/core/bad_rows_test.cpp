// Which rows hold a bad cell, as the bad-rows view takes them from the
// verdicts.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "griddata/prx448_core.h"

using namespace griddata;

namespace {

struct BadRows : ::testing::Test {
  BadRows() { core.InitGridData(); }
  void Resize(int32_t cols, int32_t rows) {
    core.sgData.SetRowCount(rows);
    core.sgData.SetColCount(cols);
  }
  void Bad(int32_t col, int32_t row) { core.SetCellFgBg(col, row, kClFgBad, kClBgBad); }
  void Good(int32_t col, int32_t row) { core.SetCellFgBg(col, row, kClFgOK, kClBgOK); }
  // The rows with a bad cell, read cell by cell.
  std::vector<int32_t> ReadCellByCell() const {
    std::vector<int32_t> rows;
    for (int32_t r = 0; r < core.sgData.RowCount(); ++r) {
      for (int32_t c = 0; c < core.sgData.ColCount(); ++c) {
        if (core.Verdicts().IsBad(c, r)) {
          rows.push_back(r);
          break;
        }
      }
    }
    return rows;
  }
  Tprx448Core core;
};

}  // namespace

TEST_F(BadRows, EveryRowWithABadCellOnceInOrder) {
  Resize(7, 10000);
  EXPECT_TRUE(core.Verdicts().BadRows().empty());
  // Word and block edges, two bad cells in one row, a cell made good again.
  for (int32_t row : {0, 63, 64, 4095, 4096, 4097, 9999}) Bad(1, row);
  Bad(2, 64);
  Bad(6, 100);
  Bad(6, 5000);
  Bad(2, 7000);
  Good(2, 7000);
  EXPECT_EQ(core.Verdicts().BadRows(), (std::vector<int32_t>{0, 63, 64, 100, 4095, 4096, 4097, 5000, 9999}));

  // Only rows and columns inside the grid.
  Resize(6, 4097);
  EXPECT_EQ(core.Verdicts().BadRows(), (std::vector<int32_t>{0, 63, 64, 4095, 4096}));
  Resize(0, 0);
  EXPECT_TRUE(core.Verdicts().BadRows().empty());
}

TEST_F(BadRows, MatchesTheCellsOnRandomVerdicts) {
  std::mt19937 rng(448);
  Resize(7, 20000);
  for (int i = 0; i < 3000; ++i) {
    const auto col = static_cast<int32_t>(rng() % 7);
    const auto row = static_cast<int32_t>(rng() % 20000);
    if (rng() % 4 == 0) Good(col, row);
    else Bad(col, row);
  }
  EXPECT_EQ(core.Verdicts().BadRows(), ReadCellByCell());
}

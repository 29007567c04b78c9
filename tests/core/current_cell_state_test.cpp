// The current cell's sentence, shared by its views: always ExplainCell's for
// the cell as it is now, and taken again only when the cell, its text, its
// recorded verdict or its deciding rule has changed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "griddata/checks/current_cell_state.h"
#include "griddata/checks/verdict_texts.h"
#include "griddata/prx448_core.h"

using namespace griddata;

namespace {

struct CurrentCell : ::testing::Test {
  CurrentCell() {
    core.InitGridData();
    core.sgData.SetRowCount(10);
    core.sgData.SetColCount(7);
  }
  void Type(int32_t col, int32_t row, const std::string& text) {
    core.sgData.StoreEditorText(col, row, text);
    core.RecheckEditedCell(col, row);
  }
  Tprx448Core core;
  CurrentCellState state;
};

}  // namespace

TEST_F(CurrentCell, FollowsEveryChangeItIsMadeFrom) {
  struct Step {
    const char* what;
    std::function<void()> change;
    int32_t col;
    int32_t row;
    bool takenAgain;
  };
  const std::vector<Step> steps = {
      {"a first read", [] {}, 2, 0, true},
      {"the same cell read again", [] {}, 2, 0, false},
      {"a keystroke that keeps the verdict", [&] { Type(2, 0, "Bosto"); }, 2, 0, true},
      {"a keystroke that flips it", [&] { Type(2, 0, "Boston Common"); }, 2, 0, true},
      {"a text no check followed", [&] { core.sgData.StoreEditorText(2, 0, "Bo"); }, 2, 0, true},
      {"the verdict recorded anew", [&] { core.RecheckEditedCell(2, 0); }, 2, 0, true},
      {"a rule setting", [&] { core.bLengthLimitInTestedColumn = 1; }, 2, 0, true},
      {"another cell", [] {}, 1, 0, true},
      {"a cell of an unchecked column", [&] { Type(0, 3, "anything"); }, 0, 3, true},
      {"its text changed", [&] { Type(0, 3, "else"); }, 0, 3, false},
      {"a colour set by hand", [&] { core.SetCellFgBg(1, 0, kClFgBad, kClBgBad); }, 1, 0, true},
  };
  for (const Step& step : steps) {
    step.change();
    const int64_t before = state.Taken();
    EXPECT_EQ(state.Explanation(core, step.col, step.row), ExplainCell(core, step.col, step.row)) << step.what;
    EXPECT_EQ(state.Taken() - before, step.takenAgain ? 1 : 0) << step.what;
  }
}

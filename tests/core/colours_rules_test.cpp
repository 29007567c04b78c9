// Colour tables, SetCellFgBg, the colour store beyond the tables, and the
// two validation rules with their column passes and the edit re-check.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/fakes.h"
#include "griddata/grid_error.h"
#include "griddata/prx448_core.h"

using namespace griddata;
using namespace testing_fakes;

namespace {

struct Core : ::testing::Test {
  Core() {
    core.InitGridData();
    core.sgData.SetView(&view);
  }
  bool IsGood(int32_t c, int32_t r) const { return core.CellFg(c, r) == kClFgOK && core.CellBg(c, r) == kClBgOK; }
  bool IsBad(int32_t c, int32_t r) const { return core.CellFg(c, r) == kClFgBad && core.CellBg(c, r) == kClBgBad; }
  Tprx448Core core;
  RecordingView view;
};

}  // namespace

TEST(ColourConstants, LaidOutBlueGreenRed) {
  EXPECT_EQ(kClFgOK, 0x008000);
  EXPECT_EQ(kClBgOK, 0xFFFFFF);
  EXPECT_EQ(kClFgBad, 0x000000);
  EXPECT_EQ(kClBgBad, 0x0000FF);
  EXPECT_EQ(RedOf(kClBgBad), 255);
  EXPECT_EQ(GreenOf(kClFgOK), 128);
  EXPECT_EQ(BlueOf(kClBgBad), 0);
  EXPECT_EQ(kGridMaxXIndex, 15);
  EXPECT_EQ(kGridMaxYIndex, 25);
}

TEST_F(Core, CreationFillsBothTablesAndTheSettings) {
  for (int32_t c = 0; c <= kGridMaxXIndex; ++c) {
    for (int32_t r = 0; r <= kGridMaxYIndex; ++r) {
      EXPECT_EQ(core.clFgG[c][r], kClFgOK) << c << "," << r;
      EXPECT_EQ(core.clBgG[c][r], kClBgOK) << c << "," << r;
    }
  }
  EXPECT_EQ(core.bLengthTestedInWhichCol, 2);
  EXPECT_EQ(core.bLengthLimitInTestedColumn, 10);
  EXPECT_EQ(core.bInListTestedColumn, 1);
  EXPECT_EQ(core.sgData.ColCount(), 3);
  EXPECT_EQ(core.sgData.RowCount(), 10);
  for (int32_t r = 0; r < 10; ++r)
    for (int32_t c = 0; c < 3; ++c) EXPECT_FALSE(core.sgData.IsWritten(c, r));

  // The tables end at row 25: the verdict of a cell below them is kept
  // elsewhere and no table entry changes.
  core.sgData.SetRowCount(27);
  core.SetCellFgBg(2, 26, kClFgBad, kClBgBad);
  EXPECT_TRUE(IsBad(2, 26));
  for (int32_t c = 0; c <= kGridMaxXIndex; ++c)
    for (int32_t r = 0; r <= kGridMaxYIndex; ++r) ASSERT_EQ(core.clBgG[c][r], kClBgOK) << c << "," << r;
}

TEST_F(Core, SetCellFgBgRecordsAndRepaints) {
  core.sgData.SetCells(1, 3, "TX");
  view.events.clear();
  core.SetCellFgBg(1, 3, kClFgBad, kClBgBad);
  EXPECT_EQ(core.sgData.Cells(1, 3), "TX");
  EXPECT_EQ(core.clFgG[1][3], 0x000000);
  EXPECT_EQ(core.clBgG[1][3], 0x0000FF);
  EXPECT_EQ(view.events, (std::vector<ViewEvent>{CellRepaint(1, 3)}));

  // A cell that held text and was emptied is still written: it repaints.
  core.sgData.SetCells(0, 1, "x");
  core.sgData.SetCells(0, 1, "");
  view.events.clear();
  core.SetCellFgBg(0, 1, kClFgBad, kClBgBad);
  EXPECT_EQ(view.events, (std::vector<ViewEvent>{CellRepaint(0, 1)}));

  // An unwritten cell takes the colours but asks for no repaint.
  view.events.clear();
  core.SetCellFgBg(2, 7, kClFgBad, kClBgBad);
  EXPECT_TRUE(IsBad(2, 7));
  EXPECT_FALSE(core.sgData.IsWritten(2, 7));
  EXPECT_TRUE(view.events.empty());

  // The editor open on the cell is reloaded by the write-back.
  view.OpenEditor(1, 3);
  view.events.clear();
  core.SetCellFgBg(1, 3, kClFgOK, kClBgOK);
  EXPECT_EQ(view.events, (std::vector<ViewEvent>{EditorReload(), CellRepaint(1, 3)}));
}

TEST_F(Core, SetCellFgBgOutsideTheGridChangesNoTable) {
  core.sgData.SetCells(0, 9, "x");
  TGraphicsColor fg[16][26], bg[16][26];
  std::memcpy(fg, core.clFgG, sizeof fg);
  std::memcpy(bg, core.clBgG, sizeof bg);
  view.events.clear();
  const std::vector<std::pair<int32_t, int32_t>> outside = {{0, 12}, {0, 10}, {3, 0}, {-1, 0}, {0, -1}, {15, 25}};
  for (auto [c, r] : outside) {
    try {
      core.SetCellFgBg(c, r, kClFgBad, kClBgBad);
      ADD_FAILURE() << "no error for " << c << "," << r;
    } catch (const GridError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Index Out of range Cell[Col=" + std::to_string(c) + " Row=" + std::to_string(r) + "]");
    }
  }
  EXPECT_EQ(std::memcmp(fg, core.clFgG, sizeof fg), 0);
  EXPECT_EQ(std::memcmp(bg, core.clBgG, sizeof bg), 0);
  EXPECT_TRUE(view.events.empty());
}

TEST_F(Core, ColourStoreCoversEveryRow) {
  core.sgData.SetRowCount(100001);
  core.sgData.SetColCount(7);
  core.sgData.SetCells(1, 5, "TX");
  core.sgData.SetCells(1, 26, "MA");
  core.sgData.SetCells(1, 27, "TX");
  core.sgData.SetCells(1, 100000, "XX");
  core.sgData.SetCells(2, 40000, std::string(11, 'x'));
  // Before any check every cell reads the good colours, far rows included.
  EXPECT_TRUE(IsGood(1, 27));
  EXPECT_TRUE(IsGood(6, 100000));

  core.CheckDataLength(2, 10);
  core.CheckDataInList(1);
  EXPECT_TRUE(IsBad(1, 5));
  EXPECT_TRUE(IsGood(1, 26));
  EXPECT_TRUE(IsBad(1, 27));
  EXPECT_TRUE(IsBad(1, 28));  // empty: not in the list
  EXPECT_TRUE(IsBad(1, 100000));
  EXPECT_TRUE(IsBad(2, 40000));
  EXPECT_TRUE(IsGood(2, 40001));
  EXPECT_TRUE(IsGood(0, 50000));  // no check reaches column 0
  EXPECT_TRUE(IsGood(3, 99999));

  // The edit re-check works on any row.
  core.sgData.StoreEditorText(1, 100000, "NY");
  core.RecheckEditedCell(1, 100000);
  EXPECT_TRUE(IsGood(1, 100000));

  // Shrinking and growing the grid keeps every recorded colour.
  core.sgData.SetRowCount(10);
  core.sgData.SetRowCount(0);
  core.sgData.SetColCount(7);
  core.sgData.SetRowCount(100001);
  EXPECT_TRUE(IsBad(1, 5));
  EXPECT_TRUE(IsBad(1, 27));
  EXPECT_TRUE(IsGood(1, 26));
  EXPECT_TRUE(IsBad(2, 40000));
  EXPECT_TRUE(IsGood(1, 100000));
}

TEST_F(Core, ColourStoreKeepsAnyColourPastTheTables) {
  // Far more distinct colour pairs than a small palette holds.
  core.sgData.SetRowCount(26 + 600);
  for (int32_t i = 0; i < 600; ++i) core.SetCellFgBg(i % 3, 26 + i, i * 7, 0x00FFFFFF - i);
  for (int32_t i = 0; i < 600; ++i) {
    EXPECT_EQ(core.CellFg(i % 3, 26 + i), i * 7) << i;
    EXPECT_EQ(core.CellBg(i % 3, 26 + i), 0x00FFFFFF - i) << i;
  }
  // Overwriting a rare pair with a common one, and back.
  core.SetCellFgBg(0, 26, kClFgBad, kClBgBad);
  EXPECT_TRUE(IsBad(0, 26));
  core.SetCellFgBg(0, 26, 1, 2);
  EXPECT_EQ(core.CellFg(0, 26), 1);
  EXPECT_EQ(core.CellBg(0, 26), 2);
}

TEST_F(Core, TableRowsAreTheTables) {
  core.sgData.SetRowCount(30);
  core.sgData.SetCells(2, 25, std::string(11, 'x'));
  core.CheckOneCellDataLength(10, 2, 25);
  EXPECT_EQ(core.clFgG[2][25], kClFgBad);
  EXPECT_EQ(core.clBgG[2][25], kClBgBad);
  core.clFgG[0][0] = 0x123456;
  EXPECT_EQ(core.CellFg(0, 0), 0x123456);
}

TEST_F(Core, RulesAtTheirLimits) {
  struct RuleCase {
    std::string text;
    bool lengthGood;
    bool listGood;
  };
  const std::string e2 = "\xC3\xA9";  // two bytes, one character
  const std::vector<RuleCase> cases = {
      {"", true, false},
      {"0123456789", true, false},
      {"0123456789A", false, false},
      {e2 + e2 + e2 + e2 + e2, true, false},
      {e2 + e2 + e2 + e2 + e2 + e2, false, false},
      {"MA", true, true},
      {"CA", true, true},
      {"NY", true, true},
      {"ma", true, false},
      {"Ma", true, false},
      {" MA", true, false},
      {"MA ", true, false},
      {"MAX", true, false},
      {"M", true, false},
      {"MACA", true, false},
      {"\"MA\"", true, false},
  };
  core.sgData.SetRowCount(static_cast<int32_t>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto r = static_cast<int32_t>(i);
    core.sgData.SetCells(2, r, cases[i].text);
    core.sgData.SetCells(1, r, cases[i].text);
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("text \"" + cases[i].text + "\"");
    const auto r = static_cast<int32_t>(i);
    core.CheckOneCellDataLength(10, 2, r);
    core.CheckOneCellDataInList(1, r);
    EXPECT_EQ(IsGood(2, r), cases[i].lengthGood);
    EXPECT_EQ(IsBad(2, r), !cases[i].lengthGood);
    EXPECT_EQ(IsGood(1, r), cases[i].listGood);
    EXPECT_EQ(IsBad(1, r), !cases[i].listGood);
    // A check never changes the text it judged.
    EXPECT_EQ(core.sgData.Cells(1, r), cases[i].text);
  }
}

TEST_F(Core, LengthLimitIsTheArgument) {
  core.sgData.SetCells(0, 0, "abc");
  core.CheckOneCellDataLength(2, 0, 0);
  EXPECT_TRUE(IsBad(0, 0));
  core.CheckOneCellDataLength(3, 0, 0);
  EXPECT_TRUE(IsGood(0, 0));
  core.CheckDataLength(0, 2);  // column first, then the limit
  EXPECT_TRUE(IsBad(0, 0));
  EXPECT_TRUE(IsGood(0, 1));
}

TEST_F(Core, ColumnPassesPaintEveryRowAndNothingElse) {
  core.sgData.SetCells(1, 0, "CA");
  core.sgData.SetCells(1, 1, "TX");
  core.sgData.SetCells(2, 1, "much too long");
  core.sgData.SetCells(0, 1, "much too long");
  view.events.clear();
  core.CheckDataLength(2, 10);
  core.CheckDataInList(1);
  for (int32_t r = 0; r < 10; ++r) {
    EXPECT_EQ(IsBad(2, r), r == 1) << r;
    EXPECT_EQ(IsGood(1, r), r == 0) << r;
    EXPECT_TRUE(IsGood(0, r));
  }
  // Only the written cells ask for a repaint.
  EXPECT_EQ(view.events, (std::vector<ViewEvent>{CellRepaint(2, 1), CellRepaint(1, 0), CellRepaint(1, 1)}));
}

TEST_F(Core, ColumnPassesReadTheRowCountOnce) {
  for (int32_t r = 0; r < 10; ++r) core.sgData.SetCells(1, r, "MA");
  // The first repaint grows the grid; the pass must still stop at row 9.
  bool grown = false;
  view.onRepaintCell = [&](int32_t, int32_t) {
    if (!grown) {
      grown = true;
      core.sgData.SetRowCount(14);
    }
  };
  core.CheckDataInList(1);
  EXPECT_EQ(core.sgData.RowCount(), 14);
  for (int32_t r = 10; r < 14; ++r) EXPECT_TRUE(IsGood(1, r)) << r;  // empty, but never checked

  // Shrinking part-way makes the pass run into the end of the grid.
  grown = false;
  view.onRepaintCell = [&](int32_t, int32_t) {
    if (!grown) {
      grown = true;
      core.sgData.SetRowCount(5);
    }
  };
  try {
    core.CheckDataLength(1, 10);
    ADD_FAILURE() << "no error";
  } catch (const GridError& e) {
    EXPECT_STREQ(e.what(), "Index Out of range Cell[Col=1 Row=5]");
  }
}

TEST_F(Core, EmptyRowCountRunsNothing) {
  core.sgData.SetRowCount(0);
  view.events.clear();
  core.CheckDataLength(2, 10);
  core.CheckDataInList(1);
  EXPECT_TRUE(view.events.empty());
}

TEST_F(Core, RecheckEditedCell) {
  struct EditCase {
    int32_t col;
    const char* text;
    bool recoloured;
    bool good;
  };
  const std::vector<EditCase> cases = {
      {2, "0123456789", true, true}, {2, "0123456789A", true, false}, {1, "NY", true, true},
      {1, "TX", true, false},        {0, "TX", false, false},         {4, "0123456789A", false, false},
      {6, "", false, false},
  };
  core.sgData.SetColCount(7);
  for (const EditCase& tc : cases) {
    SCOPED_TRACE(std::to_string(tc.col) + " " + tc.text);
    core.InitGridData();
    // The cell's opposite verdict first, so that a missing re-check shows.
    core.SetCellFgBg(tc.col, 0, tc.good ? kClFgBad : kClFgOK, tc.good ? kClBgBad : kClBgOK);
    const TGraphicsColor fg = core.CellFg(tc.col, 0), bg = core.CellBg(tc.col, 0);
    core.sgData.StoreEditorText(tc.col, 0, tc.text);
    view.events.clear();
    core.RecheckEditedCell(tc.col, 0);
    if (tc.recoloured) {
      EXPECT_EQ(IsGood(tc.col, 0), tc.good);
      EXPECT_EQ(IsBad(tc.col, 0), !tc.good);
      EXPECT_EQ(view.events, (std::vector<ViewEvent>{CellRepaint(tc.col, 0)}));
    } else {
      EXPECT_EQ(core.CellFg(tc.col, 0), fg);
      EXPECT_EQ(core.CellBg(tc.col, 0), bg);
      EXPECT_TRUE(view.events.empty());
    }
  }
}

TEST_F(Core, RecheckComparesTheColumnAsANumber) {
  core.sgData.SetCells(1, 0, "TX");
  core.sgData.SetCells(2, 0, "much too long");
  view.events.clear();
  // 257 and 258 wrap to 1 and 2 in eight bits, -255 to 1: none may match.
  for (int32_t col : {257, 258, -255, -254, 513, 256}) core.RecheckEditedCell(col, 0);
  EXPECT_TRUE(IsGood(1, 0));
  EXPECT_TRUE(IsGood(2, 0));
  EXPECT_TRUE(view.events.empty());
}

TEST_F(Core, RecheckRunsLengthThenList) {
  // With both rules on one column the list verdict is the one left standing.
  core.bInListTestedColumn = 2;
  core.sgData.StoreEditorText(2, 0, "TX");
  view.events.clear();
  core.RecheckEditedCell(2, 0);
  EXPECT_TRUE(IsBad(2, 0));
  EXPECT_EQ(view.events.size(), 2u);
  core.sgData.StoreEditorText(2, 0, "NY");
  core.RecheckEditedCell(2, 0);
  EXPECT_TRUE(IsGood(2, 0));
}

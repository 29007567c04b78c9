// The grid's narrowed views: narrowing the rows shown to some of them, the
// rows like the current cell (Ctrl+Shift+L), the bad rows, views stacked on
// one another, and every row again (Ctrl+Shift+B).

#include <QAction>
#include <QLabel>
#include <vector>

#include "grid_fixture.h"
#include "window/currentcellline.h"

namespace {

// Column 1: the states, bad in rows 1 (TX), 3 (ny) and 5 (empty); column 2
// the cities, Salem in rows 0, 1, 3 and 4.
constexpr const char* kCities =
    "a,MA,Salem\r\n"
    "b,TX,Salem\r\n"
    "c,CA,Fresno\r\n"
    "d,ny,Salem\r\n"
    "e,NY,Salem\r\n"
    "f,,Albany\r\n"
    "g,MA,salem\r\n";

class NarrowedView : public GridFixture {
 protected:
  std::vector<int> RowsShown() const {
    std::vector<int> rows;
    for (int v = 0; v < grid->ViewRowCount(); ++v) rows.push_back(grid->RowMapping().ToGridRow(v));
    return rows;
  }
  QAction* Action(const char* name) const { return grid->findChild<QAction*>(name); }
  QString CurrentCellText() const { return window->findChild<QLabel*>("laCurrentCell")->accessibleName(); }
  static void CtrlShift(int key) { Key(key, Qt::ControlModifier | Qt::ShiftModifier); }
};

}  // namespace

TEST_F(NarrowedView, NarrowToRowsKeepsOnlyRowsShownAndMakesTheFirstCurrent) {
  Load(kSixLines);
  Browse(2, 5);
  grid->ShowOnlyRows({0, 2, 3, 5});
  // Row 1 is not shown now, so it stays out.
  EXPECT_TRUE(grid->NarrowToRows({1, 3, 5}));
  EXPECT_EQ(RowsShown(), (std::vector<int>{3, 5}));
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

TEST_F(NarrowedView, CtrlShiftLShowsTheRowsLikeTheCurrentCell) {
  Load(kCities);
  Browse(2, 3);
  CtrlShift(Qt::Key_L);
  // Exactly "Salem": not "salem" in row 6.
  EXPECT_EQ(RowsShown(), (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(grid->CurrentRow(), 3);  // the current cell stays on its row
  EXPECT_EQ(grid->CurrentCol(), 2);
  CurrentCellLine::Place place;
  place.col = 2;
  place.row = 3;
  place.rowCount = 7;
  place.allRowsShown = false;
  place.viewRow = 2;
  place.viewRowCount = 4;
  EXPECT_TRUE(CurrentCellText().startsWith(CurrentCellLine::PlaceText(place))) << CurrentCellText().toStdString();
  // A fixed row stays until the view changes.
  Browse(2, 0);
  Type("Lowell");
  Key(Qt::Key_Return);
  EXPECT_EQ(RowsShown(), (std::vector<int>{0, 1, 3, 4}));
  // Ctrl+Shift+B shows every row again, then the bad rows.
  CtrlShift(Qt::Key_B);
  EXPECT_EQ(grid->ViewRowCount(), 7);
  EXPECT_FALSE(Action("acShowBadRows")->isChecked());
  CtrlShift(Qt::Key_B);
  EXPECT_EQ(RowsShown(), (std::vector<int>{1, 3, 5}));
  EXPECT_TRUE(Action("acShowBadRows")->isChecked());
}

TEST_F(NarrowedView, ViewsStackAndCtrlShiftBShowsEveryRowFromAny) {
  Load(kCities);
  CtrlShift(Qt::Key_B);  // the bad rows: 1, 3, 5
  ASSERT_EQ(RowsShown(), (std::vector<int>{1, 3, 5}));
  Browse(2, 3);
  CtrlShift(Qt::Key_L);  // of those, Salem: 1 and 3
  EXPECT_EQ(RowsShown(), (std::vector<int>{1, 3}));
  EXPECT_TRUE(Action("acShowBadRows")->isChecked());
  EXPECT_TRUE(Action("acShowAllRows")->isEnabled());
  EXPECT_EQ(Action("acShowAllRows")->shortcut(), QKeySequence("Ctrl+Shift+B"));
  EXPECT_TRUE(Action("acShowBadRows")->shortcut().isEmpty());
  CtrlShift(Qt::Key_B);
  EXPECT_EQ(grid->ViewRowCount(), 7);
  EXPECT_FALSE(Action("acShowAllRows")->isEnabled());
  EXPECT_EQ(grid->CurrentRow(), 3);

  // The city first, then the bad rows from the menu's check item.
  Browse(2, 0);
  CtrlShift(Qt::Key_L);
  ASSERT_EQ(RowsShown(), (std::vector<int>{0, 1, 3, 4}));
  EXPECT_FALSE(Action("acShowBadRows")->isChecked());
  Action("acShowBadRows")->trigger();
  EXPECT_EQ(RowsShown(), (std::vector<int>{1, 3}));
  EXPECT_TRUE(Action("acShowBadRows")->isChecked());
  // "Show all rows" from the menu.
  Action("acShowAllRows")->trigger();
  EXPECT_EQ(grid->ViewRowCount(), 7);
}

TEST_F(NarrowedView, AnEmptyCellAndAnOpenEditAndALoad) {
  Load(kCities);
  // Of the empty cells of column 1: row 5 only.
  Browse(1, 5);
  CtrlShift(Qt::Key_L);
  EXPECT_EQ(RowsShown(), (std::vector<int>{5}));
  Action("acShowAllRows")->trigger();
  // While editing: the edit closes and its text is the one narrowed to.
  Browse(1, 2);
  Type("MA");
  ASSERT_TRUE(grid->IsEditing());
  CtrlShift(Qt::Key_L);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(RowsShown(), (std::vector<int>{0, 2, 6}));
  // A load shows every row.
  Load(kCities);
  EXPECT_EQ(grid->ViewRowCount(), 7);
  EXPECT_FALSE(Action("acShowAllRows")->isEnabled());
}

// The grid widget showing only some rows through its row map: painting, the
// mouse, the keys, the editor, the clipboard, undo and assistive technology
// all reach the grid rows shown, in their order.

#include <QAccessible>
#include <QClipboard>
#include <set>
#include <vector>

#include "grid_fixture.h"

namespace {

// Adds two helpers to the shared grid fixture: one shows a fixed subset of rows, the other reads
// whole columns of the underlying grid.
class RowMapView : public GridFixture {
 protected:
  // kSixLines showing grid rows 1, 4 and 5.
  void LoadAndShowSome() {
    Load(kSixLines);
    grid->ShowOnlyRows({1, 4, 5});
    ASSERT_EQ(grid->ViewRowCount(), 3);
  }
  // Reads every grid row, shown or not, because it loops to sgData.RowCount(); this lets a test
  // check that rows outside the view were left alone.
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> texts;
    for (int row = 0; row < window->sgData.RowCount(); ++row) texts.push_back(Cell(col, row));
    return texts;
  }
};

}  // namespace

TEST_F(RowMapView, PaintsAndHitsTheRowsShownInOrder) {
  LoadAndShowSome();
  std::set<int> painted;
  // Collects each row that drawCell reports during the repaint; a set turns repeated paints of one
  // row into one entry.
  QObject::connect(grid, &GridWidget::drawCell, grid, [&](int, int row, const QRect&, int) { painted.insert(row); });
  grid->viewport()->repaint();
  EXPECT_EQ(painted, (std::set<int>{1, 4, 5}));
  // Grid rows 1 and 4 sit next to each other on screen, so their tops are exactly one row height
  // apart.
  EXPECT_EQ(grid->CellRect(1, 4).top() - grid->CellRect(1, 1).top(), grid->RowHeight());
  // Grid row 2 is not shown, so it has no rectangle on screen.
  EXPECT_TRUE(grid->CellRect(1, 2).isNull());
  // The second row on screen is grid row 4: TX, bad, in its colours.
  EXPECT_EQ(CornerPixel(1, 4), qRgb(0xFF, 0, 0));
  ClickCell(1, 4);
  EXPECT_EQ(grid->CurrentRow(), 4);
  // CurrentRow() gives the grid row and CurrentViewRow() gives the screen position; grid row 4 is
  // second among 1, 4 and 5, so its view index is 1.
  EXPECT_EQ(grid->CurrentViewRow(), 1);
}

TEST_F(RowMapView, KeysMoveOverTheRowsShown) {
  LoadAndShowSome();
  Browse(1, 1);
  Key(Qt::Key_Down);
  EXPECT_EQ(grid->CurrentRow(), 4);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(grid->CurrentRow(), 5);
  EXPECT_EQ(grid->ViewSelection(), QRect(QPoint(1, 1), QPoint(1, 2)));
  // The same selection in two coordinate systems: view rows 1 to 2 are grid rows 4 to 5.
  EXPECT_EQ(grid->Selection(), QRect(QPoint(1, 4), QPoint(1, 5)));
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(grid->CurrentRow(), 1);
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grid->CurrentRow(), 5);
  // A row not shown comes into the view when it is asked to be current.
  grid->SetCurrentCell(0, 2);
  EXPECT_EQ(grid->CurrentRow(), 2);
  // Row 2 joins the view in grid order, giving 1, 2, 4 and 5, so it has view index 1.
  EXPECT_EQ(grid->ViewRowCount(), 4);
  EXPECT_EQ(grid->CurrentViewRow(), 1);
  grid->ShowAllRows();
  EXPECT_EQ(grid->ViewRowCount(), 6);
  EXPECT_EQ(grid->CurrentRow(), 2);
}

TEST_F(RowMapView, EditsTheGridRowShown) {
  LoadAndShowSome();
  Browse(1, 4);
  Type("NY");
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(1, 4), "NY");
  EXPECT_FALSE(IsBad(1, 4));
  // Grid row 3 lies between the shown rows 1 and 4 and must be unchanged by the edit.
  EXPECT_EQ(Cell(1, 3), "MA");
  EXPECT_EQ(grid->CurrentRow(), 4);
  EXPECT_EQ(grid->CurrentCol(), 2);
}

TEST_F(RowMapView, CopyPasteAndUndoRunOverTheRowsShown) {
  LoadAndShowSome();
  const std::vector<std::string> before = Column(0);
  Browse(0, 1);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  // Shift+Down from grid row 1 reaches the next shown row, 4, so the copy holds ids 1 and 4 rather
  // than 1 and 2.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "id1\r\nid4\r\n");

  // A paste fills the rows shown, downwards.
  Browse(0, 1);
  QGuiApplication::clipboard()->setText("a\tTX\r\nb\r\nc\r\nd\r\n");
  Key(Qt::Key_V, Qt::ControlModifier);
  // The pasted lines go to the shown rows 1, 4 and 5 in turn, and the fourth line has no shown row
  // left to take it; hidden rows 2 and 3 keep their ids.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"id0", "a", "id2", "id3", "b", "c"}));
  EXPECT_TRUE(IsBad(1, 1));

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Column(0), before);
  EXPECT_FALSE(IsBad(1, 1));
  EXPECT_EQ(grid->Selection(), QRect(QPoint(0, 1), QPoint(1, 5)));
  // After undo, the selection covers the pasted area: columns 0 to 1 over view rows 0 to 2, which
  // are grid rows 1 to 5.
  EXPECT_EQ(grid->ViewSelection(), QRect(QPoint(0, 0), QPoint(1, 2)));
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"id0", "a", "id2", "id3", "b", "c"}));
}

TEST_F(RowMapView, UndoShowsTheRowsItRestoresAgain) {
  Load(kSixLines);
  Browse(0, 2);
  Type("z");
  Key(Qt::Key_Return);
  ASSERT_EQ(Cell(0, 2), "z");
  grid->ShowOnlyRows({4});
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 2), "id2");
  // The undo brings edited row 2 back beside the shown row 4, so the view holds two rows.
  EXPECT_EQ(grid->ViewRowCount(), 2);
  EXPECT_EQ(grid->CurrentRow(), 2);
  EXPECT_FALSE(grid->CellRect(0, 2).isNull());
}

TEST_F(RowMapView, AssistiveTechnologyReadsTheRowsShown) {
  LoadAndShowSome();
  QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowCount(), 3);
  // Table cells are addressed by view row: view row 1 is grid row 4, which holds TX.
  EXPECT_EQ(table->cellAt(1, 1)->text(QAccessible::Name), "TX");
  EXPECT_EQ(table->cellAt(1, 1)->text(QAccessible::Description), "Not allowed: column 1 must be exactly MA, CA or NY.");
  EXPECT_EQ(table->rowDescription(1), "Row 4");
  Browse(1, 5);
  // Grid row 5 is view row 2, so the focused cell is the accessible cell at (2, 1).
  EXPECT_EQ(QAccessible::queryAccessibleInterface(grid)->focusChild(), table->cellAt(2, 1));
}

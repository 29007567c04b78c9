// The bad-rows view and the grid's context menu: Ctrl+Shift+B and the menu's
// check item show only the rows with a bad cell; editing, F8, the marks, the
// save and a load in the view; "Copy list of bad cells".

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <string>

#include "grid/badcellmarks.h"
#include "grid_fixture.h"
#include "menu_support.h"

namespace {

// Rows 1 (TX), 3 (ny) and 4 (an 11-byte city) hold bad cells.
constexpr const char* kBadRows135 =
    "a,MA,abc\r\n"
    "b,TX,abc\r\n"
    "c,CA,abc\r\n"
    "d,ny,abc\r\n"
    "e,NY,abcdefghijk\r\n"
    "f,MA,x\r\n";

std::string Lines(int count, const std::function<std::string(int)>& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line(i) + "\r\n";
  return text;
}

class BadRowsViewTest : public GridFixture {
 protected:
  QAction* Toggle() const { return grid->findChild<QAction*>("acShowBadRows"); }
  static QAction* Item(QMenu* menu, const QString& text) { return MenuItem(menu, text); }
  static void Choose(QMenu* menu, const QString& text) { ChooseItem(menu, text); }
  std::string SaveAndRead() {
    WithBoxes([&] { window->buSaveWithNewNameClick(); }, [](QMessageBox* box) { ClickButton(box, QMessageBox::Ok); });
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    grid->setFocus();
    return scratch.Read("TmpPRX448SavedFile.txt");
  }
};

}  // namespace

TEST_F(BadRowsViewTest, CtrlShiftBTogglesTheRowsWithBadCells) {
  Load(kBadRows135);
  Browse(0, 3);
  Key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(grid->ViewRowCount(), 3);
  EXPECT_TRUE(Toggle()->isChecked());
  for (int row : {1, 3, 4}) EXPECT_FALSE(grid->CellRect(0, row).isNull()) << row;
  EXPECT_EQ(grid->CurrentRow(), 3);  // the current cell stays on its row
  EXPECT_EQ(grid->CurrentViewRow(), 1);
  Key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(grid->ViewRowCount(), 6);
  EXPECT_FALSE(Toggle()->isChecked());
  EXPECT_EQ(grid->CurrentRow(), 3);

  // From a clean row the current cell goes to the next bad row; while an
  // edit is open, the edit closes first with its text kept.
  Browse(0, 2);
  Type("q");
  ASSERT_TRUE(grid->IsEditing());
  Key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(Cell(0, 2), "q");
  EXPECT_EQ(grid->ViewRowCount(), 3);
  EXPECT_EQ(grid->CurrentRow(), 3);
}

TEST_F(BadRowsViewTest, AFixedRowStaysUntilTheViewIsToggled) {
  Load(kBadRows135);
  Key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  Browse(1, 1);
  Type("MA");
  Key(Qt::Key_Return);
  EXPECT_FALSE(IsBad(1, 1));
  EXPECT_EQ(grid->ViewRowCount(), 3);
  EXPECT_FALSE(grid->CellRect(1, 1).isNull());
  // F8 goes over the rows of the view to the bad cells that remain, wrapping.
  Browse(0, 1);
  Key(Qt::Key_F8);
  EXPECT_EQ(grid->CurrentRow(), 3);
  Key(Qt::Key_F8);
  EXPECT_EQ(grid->CurrentRow(), 4);
  Key(Qt::Key_F8);
  EXPECT_EQ(grid->CurrentRow(), 3);
  Key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  Key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(grid->ViewRowCount(), 2);
  EXPECT_TRUE(grid->CellRect(1, 1).isNull());
}

TEST_F(BadRowsViewTest, SaveWritesEveryRowAndALoadShowsEveryRow) {
  Load(kBadRows135);
  Key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(grid->ViewRowCount(), 3);
  EXPECT_EQ(SaveAndRead(), "a,MA,abc,,,,\r\nb,TX,abc,,,,\r\nc,CA,abc,,,,\r\nd,ny,abc,,,,\r\ne,NY,abcdefghijk,,,,\r\n"
                           "f,MA,x,,,,\r\n");
  EXPECT_TRUE(Toggle()->isChecked());
  Load(kBadRows135);  // the same number of rows
  EXPECT_EQ(grid->ViewRowCount(), 6);
  EXPECT_FALSE(Toggle()->isChecked());
}

TEST_F(BadRowsViewTest, RightClickMenuTogglesTheView) {
  Load(kBadRows135);
  // A right click as the platform delivers it, to the window.
  const QPoint at = grid->viewport()->mapTo(window.get(), grid->CellRect(1, 2).center());
  bool checkable = false;
  bool checked = true;
  ASSERT_TRUE(WithMenu([&] { QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at); },
                       [&](QMenu* menu) {
                         QAction* view = Item(menu, "Show only rows with bad cells");
                         ASSERT_NE(view, nullptr);
                         ASSERT_NE(Item(menu, "Copy list of bad cells"), nullptr);
                         checkable = view->isCheckable();
                         checked = view->isChecked();
                         // Every row is shown: nothing to show again.
                         QAction* all = Item(menu, "Show all rows");
                         ASSERT_NE(all, nullptr);
                         EXPECT_FALSE(all->isEnabled());
                         ASSERT_NE(Item(menu, "Show only rows like this cell"), nullptr);
                         Choose(menu, "Show only rows with bad cells");
                       }));
  EXPECT_TRUE(checkable);
  EXPECT_FALSE(checked);
  EXPECT_EQ(grid->ViewRowCount(), 3);
  ASSERT_TRUE(WithMenu([&] { QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at); },
                       [&](QMenu* menu) {
                         checked = Item(menu, "Show only rows with bad cells")->isChecked();
                         Choose(menu, "Show only rows with bad cells");
                       }));
  EXPECT_TRUE(checked);
  EXPECT_EQ(grid->ViewRowCount(), 6);
}

TEST_F(BadRowsViewTest, MenuKeyCopiesTheListOfBadCells) {
  Load(kBadRows135);
  Browse(2, 3);
  QGuiApplication::clipboard()->clear();
  QPoint menuAt;
  // The Menu key as the platform delivers it: to the window, for its focus widget.
  ASSERT_TRUE(WithMenu(
      [&] {
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QApplication::sendEvent(window->windowHandle(), &key);
      },
      [&](QMenu* menu) {
        menuAt = menu->pos();
        Choose(menu, "Copy list of bad cells");
      }));
  // The menu opens on the current cell.
  const QRect cell = grid->CellRect(2, 3);
  EXPECT_TRUE(QRect(grid->viewport()->mapToGlobal(cell.topLeft()), cell.size()).contains(menuAt));
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            "1\t1\tTX\tNot allowed: column 1 must be exactly MA, CA or NY.\r\n"
            "3\t1\tny\tNot allowed: column 1 must be exactly MA, CA or NY. It differs from NY only in case.\r\n"
            "4\t2\tabcdefghijk\tToo long: 11 bytes; column 2 holds at most 10.\r\n");
}

TEST_F(BadRowsViewTest, MarksAndTooltipsFollowTheRowsShown) {
  // Bad rows 0 to 49 and 999: in the view, row 49 is near the bottom.
  Load(Lines(1000, [](int i) { return std::string("r,") + (i < 50 || i == 999 ? "TX" : "MA"); }));
  Key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(grid->ViewRowCount(), 51);
  auto* bar = qobject_cast<BadCellScrollBar*>(grid->verticalScrollBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  const std::vector<BadCellScrollBar::Mark> marks = bar->Marks();
  ASSERT_FALSE(marks.empty());
  bool found = false;
  for (const BadCellScrollBar::Mark& m : marks) {
    if (m.firstRow <= 49 && 49 <= m.lastRow) {
      found = true;
      EXPECT_GT(m.y, bar->height() / 2);
    }
  }
  EXPECT_TRUE(found);
  // A click on the last mark goes to its bad cell.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, marks.back().y + 1));
  EXPECT_EQ(grid->CurrentRow(), 999);

  // The tooltip of a cell in view explains its own grid row.
  const QPoint at = grid->CellRect(1, 999).center();
  QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
  QApplication::sendEvent(grid->viewport(), &help);
  EXPECT_EQ(QToolTip::text(), "Not allowed: column 1 must be exactly MA, CA or NY.");
  QToolTip::hideText();
}

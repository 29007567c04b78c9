// The mouse and the Tab keys around an edit: a double click opens one, Tab
// and Shift+Tab close one and go on in the window's tab order.
#include <QMouseEvent>

#include "grid_fixture.h"

using GridClickTab = GridFixture;

namespace {

// The events of one fast double click, as the window system delivers them.
void DoubleClick(QWidget* w, const QPoint& at) {
  QTest::mousePress(w, Qt::LeftButton, {}, at);
  QTest::mouseRelease(w, Qt::LeftButton, {}, at);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &dbl);
  QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

}  // namespace

TEST_F(GridClickTab, ADoubleClickOpensTheCellItLandsOn) {
  struct Case {
    const char* what;
    bool editingFirst;
  };
  for (const Case& c : {Case{"browsing", false}, Case{"while another cell is edited", true}}) {
    Load(kSixLines);
    Browse(0, 0);
    if (c.editingFirst) Key(Qt::Key_F2);
    DoubleClick(grid->viewport(), grid->CellRect(1, 2).center());
    ASSERT_TRUE(grid->IsEditing()) << c.what;
    EXPECT_EQ(grid->CurrentCol(), 1) << c.what;
    EXPECT_EQ(grid->CurrentRow(), 2) << c.what;
    EXPECT_EQ(grid->Editor()->selectedText(), "CA") << c.what;
    Type("NY");
    EXPECT_EQ(Cell(1, 2), "NY") << c.what;
    Key(Qt::Key_Return);
  }
}

TEST_F(GridClickTab, TabFromAnOpenEditClosesItAndGoesOnFromTheGrid) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    const char* next;
  };
  const Case cases[] = {
      {Qt::Key_Tab, Qt::NoModifier, "buLoad"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "buQuit"},
      {Qt::Key_Tab, Qt::ShiftModifier, "buQuit"},
  };
  for (const Case& c : cases) {
    Load(kSixLines);
    Browse(1, 4);
    ASSERT_TRUE(IsBad(1, 4));
    Type("NY");
    editEvents = 0;
    Key(c.key, c.mods);
    EXPECT_FALSE(grid->IsEditing()) << c.next;
    EXPECT_EQ(editEvents, 1) << c.next;  // the one closing re-check
    ASSERT_NE(QApplication::focusWidget(), nullptr) << c.next;
    EXPECT_EQ(QApplication::focusWidget()->objectName(), c.next);
    EXPECT_EQ(grid->CurrentCol(), 1) << c.next;
    EXPECT_EQ(grid->CurrentRow(), 4) << c.next;
    EXPECT_EQ(Cell(1, 4), "NY") << c.next;
    EXPECT_FALSE(IsBad(1, 4)) << c.next;
  }
}

// Whole columns and rows of the view (Ctrl+Space, Shift+Space), the block
// stretched to the ends (Ctrl+Shift and an arrow), and one text from the
// editor into every cell of the block (Alt+Enter, Ctrl+Enter) as one undo
// step, in the rows shown only.

#include <QAction>
#include <QMessageBox>
#include <QTimer>
#include <string>
#include <vector>

#include "grid/gridundo.h"
#include "grid_fixture.h"

namespace {

class SelectFill : public GridFixture {
 protected:
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> texts;
    for (int row = 0; row < window->sgData.RowCount(); ++row) texts.push_back(Cell(col, row));
    return texts;
  }
};

}  // namespace

TEST_F(SelectFill, CtrlSpaceAndShiftSpaceSelectTheColumnAndTheRow) {
  Load(kSixLines);
  Browse(1, 2);
  Key(Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(grid->Selection(), QRect(QPoint(1, 0), QPoint(1, 5)));
  EXPECT_EQ(grid->CurrentRow(), 2);  // the current cell stays
  EXPECT_FALSE(grid->IsEditing());
  // Shift+Space then: the whole grid.
  Key(Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_EQ(grid->Selection(), QRect(QPoint(0, 0), QPoint(6, 5)));
  // A move ends it; Shift+Space alone is the row, and types no space.
  Key(Qt::Key_Down);
  EXPECT_EQ(grid->Selection(), QRect(1, 3, 1, 1));
  Key(Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_EQ(grid->Selection(), QRect(QPoint(0, 3), QPoint(6, 3)));
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(Cell(1, 3), "MA");
  // A plain Space still opens the editor with a space, as any character does.
  Key(Qt::Key_Space);
  EXPECT_TRUE(grid->IsEditing());
  EXPECT_EQ(EditorText(), " ");
}

TEST_F(SelectFill, CtrlShiftArrowsStretchToTheEnds) {
  Load(kSixLines);
  grid->ShowOnlyRows({1, 3, 4});
  Browse(1, 3);
  const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  Key(Qt::Key_Down, ctrlShift);
  EXPECT_EQ(grid->CurrentRow(), 4);  // the last row shown
  EXPECT_EQ(grid->Selection(), QRect(QPoint(1, 3), QPoint(1, 4)));
  Key(Qt::Key_Up, ctrlShift);
  EXPECT_EQ(grid->Selection(), QRect(QPoint(1, 1), QPoint(1, 3)));
  Key(Qt::Key_Right, ctrlShift);
  EXPECT_EQ(grid->CurrentCol(), 6);
  EXPECT_EQ(grid->Selection(), QRect(QPoint(1, 1), QPoint(6, 3)));
  Key(Qt::Key_Left, ctrlShift);
  EXPECT_EQ(grid->Selection(), QRect(QPoint(0, 1), QPoint(1, 3)));
  // Ctrl and an arrow without Shift still move one cell.
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(grid->CurrentRow(), 3);
  EXPECT_EQ(grid->CurrentCol(), 0);
}

TEST_F(SelectFill, AltEnterFillsTheColumnOfTheRowsShownAsOneUndoStep) {
  Load(kSixLines);
  grid->ShowOnlyRows({0, 3, 4});  // MA, MA, TX
  Browse(1, 3);
  Key(Qt::Key_Space, Qt::ControlModifier);
  Type("NY");
  const int before = editEvents;
  Key(Qt::Key_Return, Qt::AltModifier);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(editEvents, before + 1);  // the edit's closing event
  EXPECT_EQ(Column(1), (std::vector<std::string>{"NY", "NY", "CA", "NY", "NY", "MA"}));
  EXPECT_FALSE(IsBad(1, 4));  // re-checked
  EXPECT_FALSE(IsBad(1, 0));
  // The current cell has not moved and the block stays selected.
  EXPECT_EQ(grid->CurrentRow(), 3);
  EXPECT_EQ(grid->CurrentCol(), 1);
  EXPECT_EQ(grid->ViewSelection(), QRect(QPoint(1, 0), QPoint(1, 2)));

  // One Ctrl+Z takes back the fill and the edit alike.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"MA", "NY", "CA", "MA", "TX", "MA"}));
  EXPECT_TRUE(IsBad(1, 4));
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"NY", "NY", "CA", "NY", "NY", "MA"}));
  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier);  // nothing older
  EXPECT_EQ(Column(1), (std::vector<std::string>{"MA", "NY", "CA", "MA", "TX", "MA"}));
}

TEST_F(SelectFill, CtrlEnterFillsABlockAndWithOneCellIsEnterWithoutTheMove) {
  Load(kSixLines);
  Browse(0, 1);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);  // (0, 1) to (1, 2)
  Type("x");
  Key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 1), "x");
  EXPECT_EQ(Cell(1, 1), "x");
  EXPECT_EQ(Cell(0, 2), "x");
  EXPECT_EQ(Cell(1, 2), "x");
  EXPECT_EQ(Cell(0, 3), "id3");
  EXPECT_TRUE(IsBad(1, 1));
  EXPECT_TRUE(IsBad(1, 2));

  // One cell: the edit closes and the current cell stays.
  Browse(2, 4);
  Type("ok");
  Key(Qt::Key_Return, Qt::AltModifier);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(Cell(2, 4), "ok");
  EXPECT_EQ(Cell(2, 5), "y");
  EXPECT_EQ(grid->CurrentCol(), 2);
  EXPECT_EQ(grid->CurrentRow(), 4);
}

// A fill too large to undo is asked about before anything changes: No
// leaves every cell as it was, Yes makes it and the history is gone.
TEST_F(SelectFill, AFillTooLargeToUndoIsAskedAboutFirst) {
  Load(kSixLines);
  // A thousand rows: a fill of the column holds some 3,000 bytes; the edit
  // of one cell alone, far fewer.
  window->sgData.SetRowCount(1000);
  window->findChild<GridUndo*>()->LimitHistoryForTests(2048);
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    Browse(2, 0);
    Key(Qt::Key_Space, Qt::ControlModifier);
    Type("x");
    QStringList said;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->isVisible()) return;
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        said << box->text();
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        EXPECT_EQ(Cell(2, 5), "y") << "nothing changes before the answer";
        ClickButton(box, yes ? QMessageBox::Yes : QMessageBox::No);
      }
    });
    poll.start();
    Key(Qt::Key_Return, Qt::AltModifier);
    QTest::qWait(100);
    poll.stop();
    // Row 4 holds x already.
    EXPECT_EQ(said, QStringList{"This change of 998 cells is too large to undo. Make it anyway?"});
    EXPECT_EQ(Cell(2, 999), yes ? "x" : "");
    EXPECT_EQ(Cell(2, 0), "x") << "the edit itself stays";
    if (!yes) {
      Key(Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(Cell(2, 0), "abc") << "the edit is still one step";
    }
  }
  EXPECT_EQ(window->findChild<GridUndo*>()->History().UndoSteps(), 0u);
}

// After any of the program's message boxes the window has the keyboard
// again, and a load never leaves an editor open on texts it has replaced:
// together these let no stale editor text reach the loaded grid.

#include <QMessageBox>
#include <cstdio>
#include <string>

#include "grid_fixture.h"

namespace {

class Activation : public GridFixture {
 protected:
  QPushButton* Button(const char* name) const { return window->findChild<QPushButton*>(QString::fromLatin1(name)); }
};

}  // namespace

TEST_F(Activation, EveryMessageBoxGivesTheKeyboardBackToTheWindow) {
  const struct {
    const char* button;
    const char* what;
  } cases[] = {
      {"buAbout", "the About message"},
      {"buResizeCols", "the resize notice"},
      {"buSaveWithNewName", "the save confirmation"},
      {"buLoad", "the error report of a load without its file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(scratch.Path("TestDataPRX448.txt").toLocal8Bit().constData());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QPushButton* button = Button(c.button);
    ASSERT_NE(button, nullptr);
    const auto boxes = WithBoxes([&] { QTest::mouseClick(button, Qt::LeftButton); },
                                 [](QMessageBox* box) { PressKey(box, Qt::Key_Return); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), 1000));
    EXPECT_EQ(QApplication::focusWidget(), button) << "keys reach the button clicked, as before the box";
  }
}

// The user's trial: an edit opened after a message box, then Load clicked
// without the edit losing the focus, then a click on the cell and typing.
TEST_F(Activation, ALoadClosesAnOpenEditFirstSoItsTextNeverReachesTheNewRows) {
  Load(kSixLines);
  Browse(0, 1);
  Browse(0, 0);
  Key(Qt::Key_F2);
  Key(Qt::Key_End);
  Type("QQ");
  ASSERT_EQ(Cell(0, 0), "id0QQ");
  const int eventsBefore = editEvents;
  scratch.Write("TestDataPRX448.txt", "Smith,CA\r\nJones,NY\r\n");
  window->buLoadClick();  // as a click on Load that leaves the focus where it is
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(editEvents, eventsBefore + 1) << "the closing re-check";
  EXPECT_EQ(Cell(0, 0), "Smith");
  EXPECT_TRUE(grid->hasFocus());

  ClickCell(0, 0);  // the current cell: opens an edit on its new text
  ASSERT_TRUE(grid->IsEditing());
  Key(Qt::Key_End);
  Type("Z");
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(0, 0), "SmithZ");
  // The undo history began anew with the load: the closed edit is not in it.
  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 0), "Smith");
  EXPECT_EQ(Cell(0, 1), "Jones");
}

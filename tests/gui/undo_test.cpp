// Undo and redo of edits, cuts and pastes with the real keys: the texts come
// back exactly, checked cells are re-checked, the change is selected, and a
// load starts a new history.

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QClipboard>
#include <QMessageBox>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "griddata/files/file_io_calls.h"

namespace {

class Undo : public GridFixture {
 protected:
  std::string Save() {
    auto* save = window->findChild<QPushButton*>("buSaveWithNewName");
    const auto boxes = WithBoxes([&] { QTest::mouseClick(save, Qt::LeftButton); },
                                 [](QMessageBox* box) { ClickButton(box, QMessageBox::Ok); });
    EXPECT_EQ(boxes.size(), 1u);
    // The closed message box took the activation with it.
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    grid->setFocus();
    return scratch.Read("TmpPRX448SavedFile.txt");
  }
  std::vector<std::vector<std::string>> All() const {
    std::vector<std::vector<std::string>> rows;
    for (int32_t r = 0; r < window->sgData.RowCount(); ++r) rows.push_back(window->sgData.Rows(r));
    return rows;
  }
};

#ifndef _WIN32
// A read that marks the file as written, as another program writing it
// would, when the second reading of it from its start reaches the end.
struct WrittenOnSecondReading {
  static inline int readings = 0;
  static ssize_t Read(int fd, void* buffer, size_t count) {
    if (::lseek(fd, 0, SEEK_CUR) == 0) ++readings;
    const ssize_t n = ::read(fd, buffer, count);
    if (n == 0 && readings == 2) {
      const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
      ::futimens(fd, times);
    }
    return n;
  }
};
#endif

}  // namespace

TEST_F(Undo, CutThenUndoSavesTheLoadedBytes) {
  Load(kSixLines);
  const std::string loaded = Save();
  Browse(0, 1);
  for (int i = 0; i < 2; ++i) Key(Qt::Key_Right, Qt::ShiftModifier);
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_X, Qt::ControlModifier);
  ASSERT_EQ(Cell(1, 2), "");
  ASSERT_TRUE(IsBad(1, 2));
  Browse(4, 5);  // elsewhere, so that the undo has to bring the block back

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Save(), loaded);
  EXPECT_FALSE(IsBad(1, 2));
  EXPECT_EQ(grid->CurrentCol(), 0);
  EXPECT_EQ(grid->CurrentRow(), 1);
  EXPECT_EQ(grid->Selection(), QRect(QPoint(0, 1), QPoint(2, 4)));
  EXPECT_EQ(editEvents, 0);
}

TEST_F(Undo, PasteUndoRedo) {
  Load(kSixLines);
  const auto loaded = All();
  Browse(1, 3);
  QGuiApplication::clipboard()->setText("TX\tlong enough text\r\nCA\r\n");
  Key(Qt::Key_V, Qt::ControlModifier);
  const auto pasted = All();
  ASSERT_EQ(Cell(2, 3), "long enough text");
  ASSERT_TRUE(IsBad(2, 3));

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(All(), loaded);
  EXPECT_FALSE(IsBad(1, 3));
  EXPECT_FALSE(IsBad(2, 3));
  EXPECT_EQ(grid->Selection(), QRect(QPoint(1, 3), QPoint(2, 4)));

  // Both redo keys, with an undo between them.
  struct RedoKey {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  };
  for (const RedoKey& redo : {RedoKey{Qt::Key_Y, Qt::ControlModifier},
                              RedoKey{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}}) {
    SCOPED_TRACE(redo.key);
    Browse(0, 0);
    Key(redo.key, redo.mods);
    EXPECT_EQ(All(), pasted);
    EXPECT_TRUE(IsBad(1, 3));
    EXPECT_TRUE(IsBad(2, 3));
    EXPECT_EQ(grid->CurrentCol(), 1);
    EXPECT_EQ(grid->CurrentRow(), 3);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(All(), loaded);
  }
  Key(Qt::Key_Z, Qt::ControlModifier);  // nothing older to undo
  EXPECT_EQ(All(), loaded);
}

TEST_F(Undo, AnUndoneEditInACheckedColumnTurnsItsColourBack) {
  Load(kSixLines);
  Browse(1, 4);
  ASSERT_TRUE(IsBad(1, 4));
  Type("NY");  // one edit, however many keystrokes
  Key(Qt::Key_Return);
  ASSERT_EQ(Cell(1, 4), "NY");
  ASSERT_FALSE(IsBad(1, 4));
  ASSERT_EQ(grid->CurrentCol(), 2);

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Cell(1, 4), "TX");
  EXPECT_TRUE(IsBad(1, 4));
  EXPECT_EQ(grid->CurrentCol(), 1);
  EXPECT_EQ(grid->CurrentRow(), 4);
  EXPECT_EQ(CornerPixel(1, 4), qRgb(0xFF, 0x00, 0x00));
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Cell(1, 4), "NY");
  EXPECT_FALSE(IsBad(1, 4));
}

TEST_F(Undo, UndoAfterALoadDoesNothing) {
  Load(kSixLines);
  Browse(0, 0);
  Type("changed");
  Key(Qt::Key_Return);
  Browse(5, 2);
  QGuiApplication::clipboard()->setText("kept");
  Key(Qt::Key_V, Qt::ControlModifier);
  Load(kSixLines);  // column 5 is beyond every line: the paste stays
  const auto loaded = All();
  ASSERT_EQ(Cell(5, 2), "kept");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(All(), loaded);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(All(), loaded);
}

// A load over a big grid lets the old texts go before its second read of the
// file; when that read then finds the file changed, the load fails with every
// cell empty, and the history of the lost texts goes with them.
TEST_F(Undo, ALoadThatLetTheTextsGoForgetsTheHistory) {
#ifdef _WIN32
  GTEST_SKIP() << "the file is marked as written through POSIX's futimens on the reading descriptor";
#else
  Load(kSixLines);
  Browse(0, 0);
  Type("changed");
  Key(Qt::Key_Return);
  ASSERT_EQ(Cell(0, 0), "changed");
  window->SetTwoReadLoadsFromForTests(0);
  // Another program writes the file as the second read reaches its end.
  WrittenOnSecondReading::readings = 0;
  griddata::ActiveFileIoCalls().read = &WrittenOnSecondReading::Read;
  const auto boxes = WithBoxes([&] { window->buLoadClick(); }, [](QMessageBox* box) { ClickButton(box, QMessageBox::Ok); });
  griddata::ActiveFileIoCalls() = griddata::SystemFileIoCalls();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains("The grid's cells are now empty")) << boxes[0].text.toStdString();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  grid->setFocus();
  const auto emptied = All();
  ASSERT_EQ(Cell(0, 0), "");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(All(), emptied);
  EXPECT_EQ(Save(), std::string(6, ',') + "\r\n" + std::string(6, ',') + "\r\n" + std::string(6, ',') + "\r\n" +
                        std::string(6, ',') + "\r\n" + std::string(6, ',') + "\r\n" + std::string(6, ',') + "\r\n");
#endif
}

TEST_F(Undo, InsideAnOpenEditorCtrlZIsTheEditBoxsOwn) {
  Load(kSixLines);
  Browse(0, 5);
  QGuiApplication::clipboard()->setText("pasted");
  Key(Qt::Key_V, Qt::ControlModifier);
  Browse(0, 0);
  Key(Qt::Key_Return);
  Key(Qt::Key_End);
  Type("xy");
  ASSERT_EQ(EditorText(), "id0xy");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(grid->IsEditing());
  EXPECT_NE(EditorText(), "id0xy");          // the edit box undid its typing
  EXPECT_EQ(Cell(0, 0), EditorText().toStdString());
  EXPECT_EQ(Cell(0, 5), "pasted");           // and the grid's history was not touched
  Key(Qt::Key_End);
  Type("q");
  ASSERT_EQ(Cell(0, 0), EditorText().toStdString());
  Key(Qt::Key_Return);
  Key(Qt::Key_Z, Qt::ControlModifier);       // now the edit, as one step
  EXPECT_EQ(Cell(0, 0), "id0");
  EXPECT_EQ(Cell(0, 5), "pasted");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 5), "id5");
}

// A cut of a large block of empty cells changes nothing and must cost the
// history nothing: the edits before it can all still be undone.
TEST_F(Undo, ACutOfALargeEmptyBlockKeepsTheEditsBeforeIt) {
  std::string lines;
  for (int i = 0; i < 200000; ++i) lines += "id\r\n";
  Load(lines);  // columns 1 to 6 are empty
  for (int row = 0; row < 20; ++row) {
    grid->SetCurrentCell(0, row);
    Type("x");
    Key(Qt::Key_Return);
  }
  grid->SelectBlock(QRect(QPoint(1, 0), QPoint(6, 199999)));
  Key(Qt::Key_X, Qt::ControlModifier);
  grid->SetCurrentCell(0, 150000);
  Type("y");
  Key(Qt::Key_Return);
  ASSERT_EQ(Cell(0, 150000), "y");
  for (int i = 0; i < 21; ++i) Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 150000), "id");
  for (int row = 0; row < 20; ++row) EXPECT_EQ(Cell(0, row), "id") << row;
}

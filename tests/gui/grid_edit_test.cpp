// Editing in place, browsing keys and the clipboard keys, with real events.
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>

#include "grid_fixture.h"

using GridEdit = GridFixture;

// Row 4 of column 1 holds "TX", which starts out bad. The first letter typed on a browsed cell
// replaces its text rather than appending to it. Each keystroke stores the text and checks it
// again, so "N" stays bad and "NY" turns good.
TEST_F(GridEdit, TypingRechecksAfterEveryChangeAndEnterClosesAndMovesRight) {
  Load(kSixLines);
  Browse(1, 4);
  ASSERT_TRUE(IsBad(1, 4));

  Type("N");
  ASSERT_TRUE(grid->IsEditing());
  // The editor sits one pixel inside the cell's rectangle on every side.
  EXPECT_EQ(grid->Editor()->geometry(), grid->CellRect(1, 4).adjusted(1, 1, -1, -1));
  EXPECT_EQ(EditorText(), "N");
  EXPECT_EQ(Cell(1, 4), "N");
  EXPECT_TRUE(IsBad(1, 4));
  // Every keystroke emits setEditText once, so this count follows the keystrokes.
  EXPECT_EQ(editEvents, 1);

  Type("Y");
  EXPECT_EQ(EditorText(), "NY");
  EXPECT_EQ(Cell(1, 4), "NY");
  EXPECT_FALSE(IsBad(1, 4));
  EXPECT_EQ(editEvents, 2);

  Key(Qt::Key_Return);
  // Closing with Enter emits one more setEditText, even though the text did not change.
  EXPECT_EQ(editEvents, 3);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_EQ(grid->CurrentCol(), 2);
  EXPECT_EQ(grid->CurrentRow(), 4);
  // With the current cell moved to column 2, the corner of the now good "NY" cell shows the white
  // fill of a good cell.
  EXPECT_EQ(CornerPixel(1, 4), qRgb(0xFF, 0xFF, 0xFF));
}

// Column 2 of row 1 holds exactly ten letters and passes. An eleventh letter fails the check and
// one Backspace passes it again, so the limit sits between ten and eleven.
TEST_F(GridEdit, EleventhLetterInTheLengthColumnTurnsBadAndBackspaceTurnsItGood) {
  Load(kSixLines);
  Browse(2, 1);
  ASSERT_FALSE(IsBad(2, 1));
  // Enter on a browsed cell opens the editor, and End then makes the typed letter append to the
  // text.
  Key(Qt::Key_Return);
  Key(Qt::Key_End);
  Type("k");
  EXPECT_EQ(Cell(2, 1), "abcdefghijk");
  EXPECT_TRUE(IsBad(2, 1));
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Cell(2, 1), "abcdefghij");
  EXPECT_FALSE(IsBad(2, 1));
  // Inside the editor, Backspace deletes a letter and keeps editing; on a browsed cell it opens
  // the editor instead.
  EXPECT_TRUE(grid->IsEditing());
}

TEST_F(GridEdit, CaretAfterATypedLetterInTheMiddle) {
  struct Case {
    int col;
    const char* expected;
    int caret;  // right after the letter, in the checked columns too
  };
  // Home then Right puts the caret after the first letter. For example "id0" becomes "izd0", "MA"
  // becomes "MzA" and "abc" becomes "azbc", each with the caret at 2.
  for (const Case& c : {Case{0, "izd0", 2}, Case{1, "MzA", 2}, Case{2, "azbc", 2}}) {
    Load(kSixLines);
    Browse(c.col, 0);
    Key(Qt::Key_Return);
    Key(Qt::Key_Home);
    Key(Qt::Key_Right);
    Type("z");
    EXPECT_EQ(EditorText().toStdString(), c.expected) << c.col;
    EXPECT_EQ(grid->Editor()->cursorPosition(), c.caret) << c.col;
    EXPECT_FALSE(grid->Editor()->hasSelectedText()) << c.col;
    // Closes the edit before the next case reloads the file.
    Key(Qt::Key_Return);
  }
}

// After typing "q" into "id2", Escape neither closes the editor nor brings "id2" back into the
// editor or the cell.
TEST_F(GridEdit, EscapeNeitherClosesNorRestores) {
  Load(kSixLines);
  Browse(0, 2);
  Type("q");
  Key(Qt::Key_Escape);
  EXPECT_TRUE(grid->IsEditing());
  EXPECT_EQ(EditorText(), "q");
  EXPECT_EQ(Cell(0, 2), "q");
}

// Backspace on browsed "MA" opens an empty editor and stores the empty text at once. The empty
// state fails the check, with one edit event.
TEST_F(GridEdit, BackspaceOnABrowsedCellOpensEmptyAndRechecks) {
  Load(kSixLines);
  Browse(1, 0);
  Key(Qt::Key_Backspace);
  EXPECT_TRUE(grid->IsEditing());
  EXPECT_EQ(EditorText(), "");
  EXPECT_EQ(Cell(1, 0), "");
  EXPECT_TRUE(IsBad(1, 0));
  EXPECT_EQ(editEvents, 1);
}

// The first F2 opens with all of "id1" selected. The second F2 drops the selection and puts the
// caret at 3, the length of the text. Neither press emits setEditText.
TEST_F(GridEdit, F2OpensWithAllSelectedAndAgainPutsTheCaretAtTheEnd) {
  Load(kSixLines);
  Browse(0, 1);
  Key(Qt::Key_F2);
  ASSERT_TRUE(grid->IsEditing());
  EXPECT_EQ(grid->Editor()->selectedText(), "id1");
  Key(Qt::Key_F2);
  EXPECT_FALSE(grid->Editor()->hasSelectedText());
  EXPECT_EQ(grid->Editor()->cursorPosition(), 3);
  EXPECT_TRUE(grid->IsEditing());
  EXPECT_EQ(editEvents, 0);
}

// Enter opens the editor on "id3", and Right then closes it and moves to column 1. The close emits
// one event and leaves the text as it was.
TEST_F(GridEdit, EnterThenRightClosesWithOneEventAndMovesRight) {
  Load(kSixLines);
  Browse(0, 3);
  Key(Qt::Key_Return);
  ASSERT_TRUE(grid->IsEditing());
  Key(Qt::Key_Right);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(editEvents, 1);
  EXPECT_EQ(grid->CurrentCol(), 1);
  EXPECT_EQ(Cell(0, 3), "id3");
}

// Each case opens cell (startCol, 3) with Enter and closes it with key plus mods. The current cell
// should then be at (col, row); for example PageDown goes from row 3 to row 5, the last of the six
// rows.
TEST_F(GridEdit, ClosingKeysAndWhereTheCurrentCellGoes) {
  struct Case {
    int startCol;
    int key;
    Qt::KeyboardModifiers mods;
    int col, row;
  };
  const Case cases[] = {
      {6, Qt::Key_Return, Qt::NoModifier, 6, 3},    // last column: stays
      {0, Qt::Key_Return, Qt::ShiftModifier, 0, 3},  // first column: stays
      {2, Qt::Key_Return, Qt::ShiftModifier, 1, 3},
      {2, Qt::Key_Up, Qt::NoModifier, 2, 2},
      {2, Qt::Key_Down, Qt::NoModifier, 2, 4},
      {2, Qt::Key_Left, Qt::NoModifier, 1, 3},  // whole text selected
      {2, Qt::Key_PageDown, Qt::NoModifier, 2, 5},
  };
  for (const Case& c : cases) {
    Load(kSixLines);
    Browse(c.startCol, 3);
    // Counts only this case's events, since earlier cases' closes add to the same counter.
    editEvents = 0;
    Key(Qt::Key_Return);
    Key(c.key, c.mods);
    EXPECT_FALSE(grid->IsEditing()) << c.key;
    EXPECT_EQ(editEvents, 1) << c.key;
    EXPECT_EQ(grid->CurrentCol(), c.col) << c.key;
    EXPECT_EQ(grid->CurrentRow(), c.row) << c.key;
  }
}

// Two F2 presses put the caret at 3. Three Lefts bring it to 0 and keep the editor open, so Left
// closes the editor only from the caret's start position.
TEST_F(GridEdit, LeftAndRightLeaveOnlyAtTheMatchingEnd) {
  Load(kSixLines);
  Browse(0, 0);
  Key(Qt::Key_F2);
  Key(Qt::Key_F2);  // caret at the end of "id0"
  Key(Qt::Key_Left);
  Key(Qt::Key_Left);
  Key(Qt::Key_Left);
  EXPECT_TRUE(grid->IsEditing());
  EXPECT_EQ(grid->Editor()->cursorPosition(), 0);
  Key(Qt::Key_Left);  // at the start, first column: closes and stays
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(grid->CurrentCol(), 0);
}

// A click on a cell that is not current only makes it current. A second click on the same cell
// opens the editor with "CA" all selected.
TEST_F(GridEdit, ClicksOpenOnlyTheCurrentCell) {
  Load(kSixLines);
  ClickCell(1, 2);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(grid->CurrentCol(), 1);
  ClickCell(1, 2);
  ASSERT_TRUE(grid->IsEditing());
  EXPECT_EQ(grid->Editor()->selectedText(), "CA");
  // A click on another cell closes the edit and only makes that cell current.
  ClickCell(0, 4);
  EXPECT_FALSE(grid->IsEditing());
  // Closing the edit with a click elsewhere emits exactly one event.
  EXPECT_EQ(editEvents, 1);
  EXPECT_EQ(grid->CurrentCol(), 0);
  EXPECT_EQ(grid->CurrentRow(), 4);
}

// "NY" replaces "MA" in row 0 with two events. The save click first closes the edit, which makes
// the third event, and one message box is dismissed with Ok.
TEST_F(GridEdit, SaveDuringAnEditClosesItFirstAndSavesTheTypedText) {
  Load(kSixLines);
  Browse(1, 0);
  Type("NY");
  ASSERT_EQ(editEvents, 2);
  auto* save = window->findChild<QPushButton*>("buSaveWithNewName");
  const auto boxes = WithBoxes([&] { QTest::mouseClick(save, Qt::LeftButton); },
                               [](QMessageBox* box) { ClickButton(box, QMessageBox::Ok); });
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(editEvents, 3);
  const std::string saved = scratch.Read("TmpPRX448SavedFile.txt");
  // Compares the first row only, the text before the first CRLF. It has seven fields because the
  // empty columns 3 to 6 are written too.
  EXPECT_EQ(saved.substr(0, saved.find("\r\n")), "id0,NY,abc,,,,");
}

// End goes to column 6 and Home to column 0. Shift with Right and then Down stretches the block
// from its anchor (0, 1) to (1, 2). Ctrl+End goes to row 5 and shrinks the block to that one cell.
TEST_F(GridEdit, BrowsingKeysMoveTheCurrentCellAndStretchTheBlock) {
  Load(kSixLines);
  Key(Qt::Key_End);
  EXPECT_EQ(grid->CurrentCol(), 6);
  Key(Qt::Key_Home);
  EXPECT_EQ(grid->CurrentCol(), 0);
  Key(Qt::Key_Down);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(grid->Selection(), QRect(QPoint(0, 1), QPoint(1, 2)));
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grid->CurrentRow(), 5);
  EXPECT_EQ(grid->Selection(), QRect(QPoint(6, 5), QPoint(6, 5)));
  // Delete on a browsed cell opens no editor and emits nothing.
  Key(Qt::Key_Delete);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(editEvents, 0);
}

// Copying the block (0, 0) to (1, 1) puts a tab between the columns and a CRLF after every row,
// the last row too.
TEST_F(GridEdit, CopyGivesTabsAndCrLfAfterEveryRow) {
  Load(kSixLines);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "id0\tMA\r\nid1\tNY\r\n");
  EXPECT_EQ(editEvents, 0);
}

// Pasting "TX" over "MA" stores and checks the cell right away without setEditText, and the cell
// turns bad.
TEST_F(GridEdit, PasteRechecksThePastedCellsAtOnce) {
  Load(kSixLines);
  Browse(1, 0);
  ASSERT_FALSE(IsBad(1, 0));
  QGuiApplication::clipboard()->setText("TX");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(1, 0), "TX");
  EXPECT_TRUE(IsBad(1, 0));
  EXPECT_EQ(editEvents, 0);
  // The pixel inside the corner shows the bad cell's red fill.
  EXPECT_EQ(CornerPixel(1, 0), qRgb(0xFF, 0x00, 0x00));
}

// Cutting "MA" copies it with a closing CRLF, then empties the cell, which the check marks bad.
TEST_F(GridEdit, CutCopiesEmptiesAndRechecks) {
  Load(kSixLines);
  Browse(1, 5);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "MA\r\n");
  EXPECT_EQ(Cell(1, 5), "");
  EXPECT_TRUE(IsBad(1, 5));
  EXPECT_EQ(editEvents, 0);
}

// Pasted at (5, 4), the 3-by-3 text fills only columns 5 and 6 of rows 4 and 5. Column c/f and the
// third line g/h are dropped, and no row is added.
TEST_F(GridEdit, PasteDropsWhatFallsOutsideTheGrid) {
  Load(kSixLines);
  Browse(5, 4);
  QGuiApplication::clipboard()->setText("a\tb\tc\r\nd\te\tf\r\ng\th\r\n");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(window->sgData.Rows(4), (std::vector<std::string>{"id4", "TX", "x", "", "", "a", "b"}));
  EXPECT_EQ(window->sgData.Rows(5), (std::vector<std::string>{"id5", "MA", "y", "", "", "d", "e"}));
  EXPECT_EQ(window->sgData.RowCount(), 6);
}

// Each case pastes at (0, 0); every line of the text goes into column 0 of the next row, and the
// rows it does not reach keep their ids.
TEST_F(GridEdit, PasteEndsALineAtCrLfALoneCrOrALoneLf) {
  const struct {
    const char* what;
    QString clip;
    std::vector<std::string> column0;  // rows 0 to 5 afterwards
  } cases[] = {
      {"lone CRs", QStringLiteral("a\rb\rc"), {"a", "b", "c", "id3", "id4", "id5"}},
      {"lone LFs; the break at the end starts no line", QStringLiteral("a\nb\n"), {"a", "b", "id2", "id3", "id4", "id5"}},
      {"LF then CR is two breaks", QStringLiteral("a\n\rb"), {"a", "", "b", "id3", "id4", "id5"}},
      {"CR then CR LF is two breaks", QStringLiteral("a\r\r\nb"), {"a", "", "b", "id3", "id4", "id5"}},
      {"CR LF, a lone LF, a lone CR at the end", QStringLiteral("a\r\n\nb\r"), {"a", "", "b", "id3", "id4", "id5"}},
      {"a break alone is one empty line", QStringLiteral("\r\n"), {"", "id1", "id2", "id3", "id4", "id5"}},
      {"NUL ends the cell's text, not the line", QString::fromUtf8("a\0b\rc", 5), {"a", "c", "id2", "id3", "id4", "id5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Load(kSixLines);
    Browse(0, 0);
    QGuiApplication::clipboard()->setText(c.clip);
    Key(Qt::Key_V, Qt::ControlModifier);
    std::vector<std::string> column0;
    for (int row = 0; row < 6; ++row) column0.push_back(Cell(0, row));
    EXPECT_EQ(column0, c.column0);
    // A line with a single field writes only column 0 and leaves column 1 of that row alone.
    EXPECT_EQ(Cell(1, 0), "MA");
  }
}

TEST_F(GridEdit, ShiftClickAndDragSelectABlock) {
  Load(kSixLines);
  Browse(0, 0);
  ClickCell(1, 2, Qt::ShiftModifier);
  EXPECT_EQ(grid->Selection(), QRect(QPoint(0, 0), QPoint(1, 2)));
  EXPECT_FALSE(grid->IsEditing());

  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(0, 3).center());
  // The move event carries the left button as held, so the grid treats it as a drag from (0, 3).
  QMouseEvent move(QEvent::MouseMove, QPointF(grid->CellRect(2, 4).center()),
                   grid->viewport()->mapToGlobal(QPointF(grid->CellRect(2, 4).center())), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid->viewport(), &move);
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(2, 4).center());
  EXPECT_EQ(grid->Selection(), QRect(QPoint(0, 3), QPoint(2, 4)));
  EXPECT_FALSE(grid->IsEditing());
  Key(Qt::Key_C, Qt::ControlModifier);
  // Column 2 of row 3 is empty, so that row ends with a tab before its CRLF.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "id3\tMA\t\r\nid4\tTX\tx\r\n");
}

// The editor holds at most maxLength() characters (as many as a QString
// index reaches; a smaller limit stands for it here); a longer cell must not
// open in it, or the first keystroke would store the cut-short text.
TEST_F(GridEdit, ACellLongerThanTheEditorHoldsStaysWhole) {
  // A limit of 100 makes the 110-letter cell longer than the editor can hold.
  grid->Editor()->setMaxLength(100);
  const std::string longText(110, 'a');
  Load("id0," + longText + ",abc\r\n");
  Browse(1, 0);
  Key(Qt::Key_Return);
  EXPECT_FALSE(grid->IsEditing());
  // With the editor refused, typing and Backspace neither open it nor change the cell.
  Type("x");
  Key(Qt::Key_Backspace);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(Cell(1, 0), longText);
  EXPECT_EQ(editEvents, 0);
}

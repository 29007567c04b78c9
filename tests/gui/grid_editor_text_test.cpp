// What the cell editor stores: the text as typed, one line of it, and the
// cell's own bytes wherever the user did not change them.
#include <QClipboard>
#include <QGuiApplication>

#include "grid_fixture.h"

using GridEditorText = GridFixture;

namespace {

// Column 2 of row 0 is ten bytes long in Windows-1252 and so passes the length
// rule; every F1 turned into U+FFFD would add two bytes.
const std::string kWindows1252 =
    "Ca\xF1on,M\xC1,Las Ca\xF1" "ada\r\n"
    "\xE9t\xE9,MA,\xFF\xFE\r\n";

}  // namespace

// Each case pastes into "id2" with the caret at its start or end. Only the text before the first
// LF, CRLF or lone CR is kept, so "\nab" adds nothing. The cell follows the editor at once.
TEST_F(GridEditorText, APasteIntoTheEditorIsCutAtItsFirstLineBreak) {
  struct Case {
    const char* clip;
    bool caretAtStart;
    const char* stored;
  };
  const Case cases[] = {
      {"ab\ncd", false, "id2ab"},
      {"ab\r\ncd\r\n", false, "id2ab"},
      {"ab\rcd", true, "abid2"},
      {"\nab", false, "id2"},
      {"ab", true, "abid2"},
  };
  for (const Case& c : cases) {
    Load(kSixLines);
    Browse(0, 2);
    Key(Qt::Key_F2);
    Key(c.caretAtStart ? Qt::Key_Home : Qt::Key_End);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clip));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(EditorText().toStdString(), c.stored) << c.clip;
    EXPECT_EQ(Cell(0, 2), c.stored) << c.clip;
    EXPECT_TRUE(grid->IsEditing()) << c.clip;
    Key(Qt::Key_Return);
  }
}

TEST_F(GridEditorText, ALineBreakPastedIntoTheEditorNeverReachesTheSavedFile) {
  Load(kSixLines);
  Browse(0, 0);
  Key(Qt::Key_F2);
  Key(Qt::Key_End);
  QGuiApplication::clipboard()->setText("ab\ncd");
  Key(Qt::Key_V, Qt::ControlModifier);
  Key(Qt::Key_Return);
  auto* save = window->findChild<QPushButton*>("buSaveWithNewName");
  WithBoxes([&] { QTest::mouseClick(save, Qt::LeftButton); },
            [](QMessageBox* box) { ClickButton(box, QMessageBox::Ok); });
  const std::string saved = scratch.Read("TmpPRX448SavedFile.txt");
  EXPECT_EQ(saved.substr(0, saved.find("\r\n") + 2), "id0ab,MA,abc,,,,\r\n");
  // The first LF in the file is the one ending the first CRLF, so no pasted LF got in before it.
  EXPECT_EQ(saved.find('\n'), saved.find("\r\n") + 1);
}

TEST_F(GridEditorText, TheCaretAndUndoStayWhereTheUserTypes) {
  for (int col : {0, 1, 2}) {
    Load(kSixLines);
    const std::string before = Cell(col, 0);
    Browse(col, 0);
    Key(Qt::Key_Return);
    Key(Qt::Key_Home);
    Key(Qt::Key_Right);
    Type("xy");
    // For example "id0" becomes "ixyd0" with the caret at 3, right after the two typed letters.
    const std::string typed = before.substr(0, 1) + "xy" + before.substr(1);
    EXPECT_EQ(Cell(col, 0), typed) << col;
    EXPECT_EQ(grid->Editor()->cursorPosition(), 3) << col;
    // Undo still knows the keystrokes.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(col, 0), before) << col;
    EXPECT_TRUE(grid->IsEditing()) << col;
    Key(Qt::Key_Return);
  }
}

// The Windows-1252 bytes are not valid UTF-8. Typing X and then deleting it must leave each cell's
// original bytes and its good or bad verdict as they were.
TEST_F(GridEditorText, ANoOpEditKeepsTheCellsBytesAndVerdict) {
  for (int col : {0, 1, 2}) {
    for (int row : {0, 1}) {
      Load(kWindows1252);
      const std::string before = Cell(col, row);
      const bool wasBad = IsBad(col, row);
      Browse(col, row);
      Key(Qt::Key_Return);
      Key(Qt::Key_End);
      Type("X");
      Key(Qt::Key_Backspace);
      Key(Qt::Key_Return);
      EXPECT_EQ(Cell(col, row), before) << col << "," << row;
      EXPECT_EQ(IsBad(col, row), wasBad) << col << "," << row;
    }
  }
  // "Las Ca\xF1ada" counts ten bytes, so it stays good.
  EXPECT_FALSE(IsBad(2, 0));  // ten bytes
}

TEST_F(GridEditorText, ATypedLetterChangesOnlyItsOwnBytes) {
  Load(kWindows1252);
  Browse(2, 0);
  Key(Qt::Key_F2);
  Key(Qt::Key_Home);
  Key(Qt::Key_Right);
  Type("z");
  // The \xF1 byte the user did not touch stays one byte, so the cell grows to eleven bytes and
  // fails the length check.
  EXPECT_EQ(Cell(2, 0), "Lzas Ca\xF1" "ada");
  EXPECT_TRUE(IsBad(2, 0));  // eleven bytes
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Cell(2, 0), "Las Ca\xF1" "ada");
  EXPECT_FALSE(IsBad(2, 0));
}

// Each byte that is not part of valid UTF-8 paints as one U+FFFD. A cut-short lead pair, an
// overlong form, a surrogate and a code point past U+10FFFF give one mark per byte, and a valid
// pair paints as its letter.
TEST_F(GridEditorText, PaintShowsAReplacementMarkForEachInvalidByte) {
  const struct {
    std::string bytes;
    QString painted;
  } cases[] = {
      {"La Ca\xF1" "ada", QStringLiteral(u"La Ca\uFFFDada")},
      {"\xFF\xFE", QStringLiteral(u"\uFFFD\uFFFD")},
      {"\xE2\x82x", QStringLiteral(u"\uFFFD\uFFFDx")},
      {"\xC0\xAF", QStringLiteral(u"\uFFFD\uFFFD")},
      {"\xED\xA0\x80", QStringLiteral(u"\uFFFD\uFFFD\uFFFD")},
      {"\xF4\x90\x80\x80", QStringLiteral(u"\uFFFD\uFFFD\uFFFD\uFFFD")},
      {"\xC3\xA9", QStringLiteral(u"\u00E9")},
  };
  for (const auto& c : cases) EXPECT_EQ(GridWidget::PaintedText(c.bytes), c.painted) << c.bytes;
}

// Cutting all of row 1 and pasting it back at (0, 1) restores the exact bytes, with the empty
// columns filled in.
TEST_F(GridEditorText, CutAndPasteBringBackTheSameBytes) {
  Load(kWindows1252);
  Browse(0, 1);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_X, Qt::ControlModifier);
  ASSERT_EQ(Cell(0, 1), "");
  Browse(0, 1);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(window->sgData.Rows(1), (std::vector<std::string>{"\xE9t\xE9", "MA", "\xFF\xFE", "", "", "", ""}));
}

// The editor's length limit can cut a pasted character in two. Its first half
// must not join a kept byte after the caret into a character of their own:
// the byte would be gone from the cell.
TEST_F(GridEditorText, APasteCutShortByTheLengthLimitKeepsTheByteAfterIt) {
  // With the limit at 3, the cell's one mark plus "a" leaves room for only one unit of U+1F480,
  // which takes two UTF-16 units. That half is dropped and the byte \x80 after it stays. Without
  // the "a", both units fit and the UTF-8 bytes come before \x80.
  const struct {
    const char* what;
    std::string cell;
    QString clip;
    std::string stored;
  } cases[] = {
      {"before a kept byte", "\x80", QStringLiteral(u"a\U0001F480"), "a\x80"},
      {"before a letter", "x", QStringLiteral(u"a\U0001F480"), "ax"},
      {"whole characters fit", "\x80", QStringLiteral(u"\U0001F480"), "\xF0\x9F\x92\x80\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Load(c.cell + ",MA\r\n");
    Browse(0, 0);
    const int maxLength = grid->Editor()->maxLength();
    grid->Editor()->setMaxLength(3);
    Key(Qt::Key_F2);
    Key(Qt::Key_Home);
    QGuiApplication::clipboard()->setText(c.clip);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Cell(0, 0), c.stored);
    Key(Qt::Key_Return);
    // Puts the editor's limit back, because the same editor serves the next case.
    grid->Editor()->setMaxLength(maxLength);
  }
}

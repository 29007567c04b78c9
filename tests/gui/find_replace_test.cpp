// Find and replace with the real keys: Ctrl+F, Enter, F3, Shift+F3 and
// Escape; the Replace dialog's fields, options and buttons; the scope; one
// undo step for Replace All with the re-check of exactly the changed cells;
// the dialog's messages and the beep.

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <string>

#include "grid/badcellnavigation.h"
#include "grid_fixture.h"
#include "window/findreplace.h"
#include "window/findreplacedialog.h"

namespace {

class FindReplaceTest : public GridFixture {
 protected:
  CountedBeeps beeps;
  FindReplaceDialog* Dialog() const { return window->findChild<FindReplaceDialog*>(); }
  // Ctrl+F or Ctrl+H from wherever the focus is; the dialog is then in front.
  void Open(Qt::Key key) {
    Key(key, Qt::ControlModifier);
    // The activation reaches the dialog once the events have run.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == Dialog()->FindField(); }, 5000));
  }
  void CloseWithEscape() {
    Key(Qt::Key_Escape);
    ASSERT_FALSE(Dialog()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }, 5000));
  }
  void Button(const char* name) { QTest::mouseClick(Dialog()->findChild<QPushButton*>(name), Qt::LeftButton); }
  // Alt and a mnemonic: the button clicks once its press has been shown.
  void Alt(Qt::Key key, const char* buttonName) {
    auto* button = Dialog()->findChild<QAbstractButton*>(buttonName);
    ASSERT_NE(button, nullptr);
    bool clicked = false;
    const auto connection = QObject::connect(button, &QAbstractButton::clicked, [&] { clicked = true; });
    Key(key, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicked; }, 5000)) << buttonName;
    QObject::disconnect(connection);
  }
  QCheckBox* Option(const char* name) const { return Dialog()->findChild<QCheckBox*>(name); }
  // As std::string, which a failed check prints readably.
  std::string Message() const { return Dialog()->Message().toStdString(); }
  std::string Scope() const { return Dialog()->findChild<QLabel*>("findScope")->text().toStdString(); }
  std::string Title() const { return Dialog()->windowTitle().toStdString(); }
  std::pair<int, int> Current() const { return {grid->CurrentCol(), grid->CurrentRow()}; }
  // Sets a field's text as typed, replacing what it held.
  static void Fill(QLineEdit* field, const char* text) {
    field->setFocus();
    field->selectAll();
    Type(text);
  }
};

using At = std::pair<int, int>;

}  // namespace

TEST_F(FindReplaceTest, CtrlFEnterF3ShiftF3AndEscape) {
  Load(kSixLines);  // column 1: MA, NY, CA, MA, TX, MA
  Browse(0, 0);
  Open(Qt::Key_F);
  EXPECT_EQ(Title(), "Find");
  EXPECT_FALSE(Dialog()->ReplaceField()->isVisible());
  Type("ma");
  Key(Qt::Key_Return);
  EXPECT_EQ(Current(), At(1, 0));
  EXPECT_EQ(Message(), "");
  // The found cell keeps its red dotted frame while the dialog has the focus.
  const QRect found = grid->CellRect(1, 0);
  EXPECT_EQ(Shot().pixel(found.topLeft()), qRgb(0xFF, 0, 0));
  EXPECT_NE(Shot().pixel(grid->CellRect(1, 1).topLeft()), qRgb(0xFF, 0, 0));
  Key(Qt::Key_F3);
  EXPECT_EQ(Current(), At(1, 3));
  Key(Qt::Key_Enter);  // the keypad's
  EXPECT_EQ(Current(), At(1, 5));
  Key(Qt::Key_F3);
  EXPECT_EQ(Current(), At(1, 0));
  EXPECT_EQ(Message(), "Continued from the top.");
  Key(Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Current(), At(1, 5));
  EXPECT_EQ(Message(), "Continued from the bottom.");
  Key(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Current(), At(1, 3));
  EXPECT_EQ(QApplication::focusWidget(), Dialog()->FindField());  // the focus stays for the next search

  CloseWithEscape();
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_EQ(Current(), At(1, 3));
  // In the grid F3 and Shift+F3 go on with the same text.
  Key(Qt::Key_F3);
  EXPECT_EQ(Current(), At(1, 5));
  Key(Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Current(), At(1, 3));
  EXPECT_EQ(beeps.Heard(), 0);
  // Nothing was edited or written.
  EXPECT_EQ(editEvents, 0);
}

TEST_F(FindReplaceTest, F3BeforeAnySearchOpensFind) {
  Load(kSixLines);
  Key(Qt::Key_F3);
  EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == Dialog()->FindField(); }, 5000));
  EXPECT_EQ(beeps.Heard(), 0);
}

TEST_F(FindReplaceTest, TheReplaceDialogsKeys) {
  Load(kSixLines);
  Browse(0, 0);
  Open(Qt::Key_H);
  EXPECT_EQ(Title(), "Replace");
  EXPECT_FALSE(Option("matchCase")->isChecked());
  EXPECT_FALSE(Option("entireCells")->isChecked());
  // An empty text finds nothing: the buttons wait for one.
  EXPECT_FALSE(Dialog()->findChild<QPushButton*>("replaceAll")->isEnabled());
  Type("ma");
  Key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Dialog()->ReplaceField());
  Type("CA");
  Alt(Qt::Key_C, "matchCase");
  EXPECT_TRUE(Option("matchCase")->isChecked());
  Alt(Qt::Key_C, "matchCase");
  EXPECT_FALSE(Option("matchCase")->isChecked());
  Alt(Qt::Key_E, "entireCells");
  EXPECT_TRUE(Option("entireCells")->isChecked());
  Alt(Qt::Key_E, "entireCells");

  Alt(Qt::Key_N, "findNext");  // Find Next
  EXPECT_EQ(Current(), At(1, 0));
  Alt(Qt::Key_R, "replace");  // Replace: this cell, then on to the next
  EXPECT_EQ(this->Cell(1, 0), "CA");
  EXPECT_EQ(Current(), At(1, 3));
  EXPECT_EQ(Message(), "Replaced 1 cell.");
  Alt(Qt::Key_A, "replaceAll");  // Replace All
  EXPECT_EQ(Message(), "Replaced 2 cells.");
  EXPECT_EQ(this->Cell(1, 3), "CA");
  EXPECT_EQ(this->Cell(1, 5), "CA");
  // Ctrl+F and Ctrl+H switch the dialog between its two forms.
  Key(Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(Title(), "Find");
  Key(Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(Title(), "Replace");
  EXPECT_EQ(QApplication::focusWidget(), Dialog()->FindField());
}

TEST_F(FindReplaceTest, ReplaceWhereTheCurrentCellDoesNotMatchOnlyFinds) {
  Load(kSixLines);
  Browse(0, 0);
  Open(Qt::Key_H);
  Type("NY");
  Fill(Dialog()->ReplaceField(), "MA");
  Button("replace");
  EXPECT_EQ(Current(), At(1, 1));
  EXPECT_EQ(this->Cell(1, 1), "NY");
  Button("replace");
  EXPECT_EQ(this->Cell(1, 1), "MA");
  EXPECT_EQ(Current(), At(1, 1));
  EXPECT_EQ(Message(), "Replaced 1 cell. No other cell matches.");
  Button("replace");
  EXPECT_EQ(Message(), "No cell matches.");
  EXPECT_EQ(beeps.Heard(), 1);
}

TEST_F(FindReplaceTest, ReplaceAllIsOneUndoStepAndRechecksExactlyTheChangedCells) {
  Load(kSixLines);
  // A stale colour: the cell holds a good text but still shows bad. Only a
  // check reaching it would turn it good.
  window->sgData.SetCells(1, 4, "NY");
  ASSERT_TRUE(IsBad(1, 4));
  const std::string before = window->sgData.Cells(2, 0);
  Open(Qt::Key_H);
  Type("ma");
  Fill(Dialog()->ReplaceField(), "TX");
  Button("replaceAll");
  EXPECT_EQ(Message(), "Replaced 3 cells.");
  for (const int row : {0, 3, 5}) {
    EXPECT_EQ(this->Cell(1, row), "TX") << row;
    EXPECT_TRUE(IsBad(1, row)) << row;
  }
  EXPECT_TRUE(IsBad(1, 4));  // not changed, so not checked
  EXPECT_EQ(this->Cell(2, 0), before);

  CloseWithEscape();
  Key(Qt::Key_Z, Qt::ControlModifier);
  for (const int row : {0, 3, 5}) {
    EXPECT_EQ(this->Cell(1, row), "MA") << row;
    EXPECT_FALSE(IsBad(1, row)) << row;
  }
  EXPECT_EQ(grid->Selection(), QRect(QPoint(1, 0), QPoint(1, 5)));
  Key(Qt::Key_Z, Qt::ControlModifier);  // nothing older to undo: the load cleared the history
  EXPECT_EQ(this->Cell(1, 4), "NY");
  Key(Qt::Key_Y, Qt::ControlModifier);
  for (const int row : {0, 3, 5}) EXPECT_TRUE(IsBad(1, row)) << row;
}

TEST_F(FindReplaceTest, TheCountGroupsItsThousands) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  std::string lines;
  for (int i = 0; i < 1500; ++i) lines += "id,ma,x\r\n";
  Load(lines);
  Open(Qt::Key_H);
  Type("ma");
  Fill(Dialog()->ReplaceField(), "MA");
  Button("replaceAll");
  EXPECT_EQ(Message(), "Replaced 1,500 cells.");
  EXPECT_EQ(window->Verdicts().BadCount(), 0);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FindReplace::ReplacedText(40213).toStdString(), "Replaced 40.213 cells.");
  QLocale::setDefault(saved);
}

TEST_F(FindReplaceTest, NoMatchSaysSoAndBeeps) {
  Load(kSixLines);
  Browse(2, 1);
  Open(Qt::Key_H);
  Type("zzz");
  Key(Qt::Key_Return);
  EXPECT_EQ(Message(), "No cell matches.");
  EXPECT_EQ(beeps.Heard(), 1);
  EXPECT_EQ(Current(), At(2, 1));
  Button("replaceAll");
  EXPECT_EQ(Message(), "No cell matches.");
  EXPECT_EQ(beeps.Heard(), 2);
  // A changed text clears the old answer.
  Dialog()->FindField()->setFocus();
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Message(), "");
}

TEST_F(FindReplaceTest, TheSelectedBlockIsTheScope) {
  Load(kSixLines);
  Browse(1, 2);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Down, Qt::ShiftModifier);  // columns 1-2, rows 2-5
  Open(Qt::Key_H);
  EXPECT_EQ(Scope(), "In the selected block");
  Type("ma");
  Key(Qt::Key_F3);
  EXPECT_EQ(Current(), At(1, 3));
  Key(Qt::Key_F3);
  EXPECT_EQ(Current(), At(1, 5));
  Key(Qt::Key_F3);  // round inside the block, not to (1, 0)
  EXPECT_EQ(Current(), At(1, 3));
  EXPECT_EQ(Scope(), "In the selected block");
  Fill(Dialog()->ReplaceField(), "NY");
  Button("replaceAll");
  EXPECT_EQ(Message(), "Replaced 2 cells in the selected block.");
  EXPECT_EQ(this->Cell(1, 0), "MA");
  // (0, 1) holds id1, outside the block.
  Fill(Dialog()->FindField(), "id1");
  Button("findNext");
  EXPECT_EQ(Message(), "No cell in the selected block matches.");

  // Moving elsewhere ends the block: the whole grid again.
  CloseWithEscape();
  Browse(0, 0);
  Open(Qt::Key_F);
  EXPECT_EQ(Scope(), "In the whole grid");
  Key(Qt::Key_Return);
  EXPECT_EQ(Current(), At(0, 1));
}

TEST_F(FindReplaceTest, AnOpenEditClosesFirstAndEscapeReturnsToTheGrid) {
  Load(kSixLines);
  Browse(0, 0);
  Type("q");
  ASSERT_TRUE(grid->IsEditing());
  Open(Qt::Key_F);
  Key(Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }, 5000));
  // The edit was still open: the focus goes back into it.
  ASSERT_TRUE(grid->IsEditing());
  EXPECT_EQ(QApplication::focusWidget(), grid->Editor());
  Type("r");
  EXPECT_EQ(this->Cell(0, 0), "qr");

  Open(Qt::Key_H);  // from the editor too
  Type("TX");
  Key(Qt::Key_Return);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(Current(), At(1, 4));
  CloseWithEscape();
  Key(Qt::Key_Z, Qt::ControlModifier);  // the edit was one step of its own
  EXPECT_EQ(this->Cell(0, 0), "id0");
}

TEST_F(FindReplaceTest, RawBytesAroundAMatchStayAsTheyWere) {
  Load("id0,ma,caf\xE9\xFF,x\xE9ma\xFF\r\n");
  Open(Qt::Key_H);
  Type("ma");
  Fill(Dialog()->ReplaceField(), "MA");
  Button("replaceAll");
  EXPECT_EQ(Message(), "Replaced 2 cells.");
  EXPECT_EQ(window->sgData.Rows(0), (std::vector<std::string>{"id0", "MA", "caf\xE9\xFF", "x\xE9MA\xFF", "", "", ""}));
}

TEST_F(FindReplaceTest, EntireCellsWithNoTextFindsTheEmptyCells) {
  Load(kSixLines);
  Browse(0, 0);
  Open(Qt::Key_H);
  Option("entireCells")->setChecked(true);
  EXPECT_TRUE(Dialog()->findChild<QPushButton*>("findNext")->isEnabled());
  Key(Qt::Key_Return);
  EXPECT_EQ(Current(), At(3, 0));  // the unwritten columns 3 to 6
}

TEST_F(FindReplaceTest, FieldsAndButtonsHaveAccessibleNames) {
  Open(Qt::Key_H);
  const auto name = [](QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name).toStdString();
  };
  EXPECT_EQ(name(Dialog()->FindField()), "Find");
  EXPECT_EQ(name(Dialog()->ReplaceField()), "Replace with");
  EXPECT_EQ(name(Option("matchCase")), "Match case");
  EXPECT_EQ(name(Option("entireCells")), "Entire cells");
  for (const char* button : {"findNext", "replace", "replaceAll", "close"}) {
    EXPECT_FALSE(name(Dialog()->findChild<QPushButton*>(button)).empty()) << button;
  }
  EXPECT_EQ(name(Dialog()->findChild<QPushButton*>("replaceAll")), "Replace All");
}


TEST_F(FindReplaceTest, AViewOfSomeRowsSearchesOnlyTheRowsItShows) {
  Load(kSixLines);  // column 1: MA, NY, CA, MA, TX, MA
  grid->ShowOnlyRows({1, 3, 4});
  grid->SetCurrentCell(0, 1);
  Open(Qt::Key_H);
  EXPECT_EQ(Scope(), "In the rows shown");
  Type("ma");
  Key(Qt::Key_Return);
  EXPECT_EQ(Current(), At(1, 3));  // grid rows 0 and 5 are not shown
  Key(Qt::Key_F3);
  EXPECT_EQ(Current(), At(1, 3));
  EXPECT_EQ(Message(), "No other cell matches.");
  Fill(Dialog()->ReplaceField(), "NY");
  Button("replaceAll");
  EXPECT_EQ(Message(), "Replaced 1 cell in the rows shown.");
  EXPECT_EQ(this->Cell(1, 3), "NY");
  EXPECT_EQ(this->Cell(1, 0), "MA");
  EXPECT_EQ(this->Cell(1, 5), "MA");
  Fill(Dialog()->FindField(), "CA");  // only in grid row 2
  Button("findNext");
  EXPECT_EQ(Message(), "No cell in the rows shown matches.");

  // A block of view rows 0 and 1 (grid rows 1 and 3) leaves grid row 4 out.
  CloseWithEscape();
  grid->SelectBlock(QRect(QPoint(0, 1), QPoint(2, 3)));
  Open(Qt::Key_F);
  EXPECT_EQ(Scope(), "In the selected block");
  Fill(Dialog()->FindField(), "TX");
  Key(Qt::Key_Return);
  EXPECT_EQ(Message(), "No cell in the selected block matches.");
  EXPECT_EQ(beeps.Heard(), 2);
}

namespace {

// Column 1 holds "N.Y." in rows 0 and 1 and "ma" in rows 2, 3 and 5; column
// 2 holds "ma" in row 4.
constexpr const char* kUndoThenReplace =
    "a,N.Y.,x\r\n"
    "b,N.Y.,x\r\n"
    "c,ma,x\r\n"
    "d,ma,x\r\n"
    "e,NY,ma\r\n"
    "f,ma,x\r\n";

}  // namespace

// The block an undo selected is a visible, untickable choice: a Replace All
// after it reaches every cell once the box is unticked.
TEST_F(FindReplaceTest, SelectedBlockOnlyIsAVisibleChoice) {
  Load(kUndoThenReplace);
  Open(Qt::Key_H);
  EXPECT_FALSE(Option("blockOnly")->isChecked());  // one cell selected: no block
  EXPECT_FALSE(Option("blockOnly")->isEnabled());
  Fill(Dialog()->FindField(), "N.Y.");
  Option("entireCells")->setChecked(true);
  Fill(Dialog()->ReplaceField(), "NY");
  Button("replaceAll");
  EXPECT_EQ(Message(), "Replaced 2 cells.");
  CloseWithEscape();
  Key(Qt::Key_Z, Qt::ControlModifier);  // selects the block (1, 0) to (1, 1)
  ASSERT_EQ(grid->Selection(), QRect(QPoint(1, 0), QPoint(1, 1)));
  Open(Qt::Key_H);
  EXPECT_TRUE(Option("blockOnly")->isChecked());
  EXPECT_EQ(Scope(), "In the selected block");
  Alt(Qt::Key_B, "blockOnly");
  EXPECT_FALSE(Option("blockOnly")->isChecked());
  EXPECT_EQ(Scope(), "In the whole grid");
  Option("entireCells")->setChecked(false);
  Fill(Dialog()->FindField(), "ma");
  Fill(Dialog()->ReplaceField(), "MA");
  Button("replaceAll");
  EXPECT_EQ(Message(), "Replaced 4 cells.");
  EXPECT_EQ(Cell(2, 4), "MA");
  // Ticked again, the count says where it looked.
  Key(Qt::Key_Z, Qt::ControlModifier);
  CloseWithEscape();
  Key(Qt::Key_Z, Qt::ControlModifier);
  Browse(1, 2);
  ClickCell(1, 3, Qt::ShiftModifier);
  Open(Qt::Key_H);
  EXPECT_TRUE(Option("blockOnly")->isChecked());
  Button("replaceAll");
  EXPECT_EQ(Message(), "Replaced 2 cells in the selected block.");
}

// Before Replace All, the Replace form says how many cells match, in how
// many columns, for the scope as it stands.
TEST_F(FindReplaceTest, ReplaceSaysHowManyMatchesInHowManyColumns) {
  Load(kUndoThenReplace);
  Open(Qt::Key_H);
  const auto count = [this] { return Dialog()->MatchCount().toStdString(); };
  Fill(Dialog()->FindField(), "ma");
  EXPECT_TRUE(QTest::qWaitFor([&] { return count() == "4 matches in 2 columns"; }, 5000)) << count();
  Fill(Dialog()->FindField(), "N.Y.");
  EXPECT_TRUE(QTest::qWaitFor([&] { return count() == "2 matches in 1 column"; }, 5000)) << count();
  Fill(Dialog()->FindField(), "zz");
  EXPECT_TRUE(QTest::qWaitFor([&] { return count() == "No matches."; }, 5000)) << count();
  // A block selected while the dialog is open is the new scope, and the count follows.
  Fill(Dialog()->FindField(), "ma");
  Browse(1, 3);
  ClickCell(2, 4, Qt::ShiftModifier);
  EXPECT_TRUE(Option("blockOnly")->isChecked());
  EXPECT_TRUE(QTest::qWaitFor([&] { return count() == "2 matches in 2 columns"; }, 5000)) << count();
  // The Find form has no count.
  Open(Qt::Key_F);
  EXPECT_FALSE(Dialog()->findChild<QLabel*>("findMatchCount")->isVisible());
}

// A long Replace All shows no answer of the command before it while it runs.
TEST_F(FindReplaceTest, TheLastAnswerIsClearedWhenACommandStarts) {
  std::string lines;
  for (int i = 0; i < 400000; ++i) lines += "a,ma,ma\r\n";
  Load(lines);
  Open(Qt::Key_H);
  Fill(Dialog()->FindField(), "ma");
  Fill(Dialog()->ReplaceField(), "MA");
  Button("replaceAll");
  ASSERT_EQ(Message(), "Replaced 800,000 cells.");
  // The progress dialog may have had the activation: the Replace dialog again.
  Dialog()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Dialog()));
  Fill(Dialog()->ReplaceField(), "ma");
  Fill(Dialog()->FindField(), "MA");
  Dialog()->SetMessage(QStringLiteral("Replaced 800,000 cells."));  // as the last command left it
  // The message as the window repaints it while the command runs.
  QString seen = QStringLiteral("(not seen)");
  bool running = false;
  QTimer::singleShot(0, [&] {
    seen = Dialog()->Message();
    running = QApplication::overrideCursor() != nullptr;
  });
  Button("replaceAll");
  ASSERT_TRUE(running) << "the command ended before the window was repainted";
  EXPECT_EQ(seen, "");
  EXPECT_EQ(Message(), "Replaced 800,000 cells.");
}

// The dialog never hides the cell a find made current.
TEST_F(FindReplaceTest, TheDialogMovesOffTheFoundCell) {
  std::string lines;
  for (int i = 0; i < 3; ++i) lines += "aaaaaaaaaaaa,MA,bbbbbbbb,cccccccccccc,dddddddddddd,eeeeeeeeeeee,ffffffffffff\r\n";
  lines += "aaaaaaaaaaaa,MA,bbbbbbbb,cccccccccccc,dddddddddddd,eeeeeeeeeeee,target\r\n";
  for (int i = 0; i < 5; ++i) lines += "aaaaaaaaaaaa,MA,bbbbbbbb,cccccccccccc,dddddddddddd,eeeeeeeeeeee,ffffffffffff\r\n";
  Load(lines);
  Open(Qt::Key_F);
  Fill(Dialog()->FindField(), "target");
  const auto cellOnScreen = [this] {
    const QRect r = grid->CellRect(6, 3);
    return QRect(grid->viewport()->mapToGlobal(r.topLeft()), r.size());
  };
  // The user has moved the dialog over the grid's right part, on the cell.
  const QRect cell = cellOnScreen();
  Dialog()->move(cell.right() + 20 - Dialog()->frameGeometry().width(), cell.top() - 10);
  ASSERT_TRUE(Dialog()->frameGeometry().intersects(cellOnScreen())) << Dialog()->frameGeometry().x() << "," << Dialog()->frameGeometry().y() << " " << cell.x() << "," << cell.y();
  Key(Qt::Key_Return);
  ASSERT_EQ(Current(), At(6, 3));
  EXPECT_FALSE(Dialog()->frameGeometry().intersects(cellOnScreen()))
      << "dialog " << Dialog()->frameGeometry().x() << "," << Dialog()->frameGeometry().y() << " "
      << Dialog()->frameGeometry().width() << "x" << Dialog()->frameGeometry().height() << "; cell "
      << cellOnScreen().x() << "," << cellOnScreen().y();
  EXPECT_TRUE(Dialog()->screen()->availableGeometry().contains(Dialog()->frameGeometry()));
}

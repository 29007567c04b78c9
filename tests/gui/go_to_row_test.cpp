// Ctrl+G: the "Go to row" box makes a row current, counted from 0, in the
// current column; in a view of some rows it goes to the nearest row shown at
// or after the one asked for and says so. (Its menu item: grid_commands_test.)

#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <string>

#include "grid_fixture.h"
#include "window/gotorow.h"

namespace {

class GoToRowTest : public GridFixture {
 protected:
  // Runs `open`, which opens the modal box, and hands the box to `inBox`
  // while it is open; `inBox` closes it. False if no box opened.
  static bool WithBox(const std::function<void()>& open, const std::function<void(GoToRowDialog*)>& inBox) {
    bool seen = false;
    int waited = 0;  // polls with the box open but not yet holding the focus
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<GoToRowDialog*>(QApplication::activeModalWidget());
      if (box == nullptr || seen) return;
      if (QApplication::focusWidget() == nullptr || !box->isAncestorOf(QApplication::focusWidget())) {
        // On a busy machine the box's activation can be lost or late (the
        // grid still holding the focus): ask again, and give up (closing
        // the box, so the test fails, not hangs).
        ++waited;
        if (waited % 100 == 0) box->activateWindow();
        if (waited > 2000) box->reject();
        return;
      }
      seen = true;
      inBox(box);
    });
    poll.start();
    open();
    poll.stop();
    return seen;
  }
  // Types a row number into the box's field, replacing its text, and presses Enter.
  static void Ask(const char* row) {
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(row);
    Key(Qt::Key_Return);
  }
  std::pair<int, int> Current() const { return {grid->CurrentCol(), grid->CurrentRow()}; }
};

using At = std::pair<int, int>;

TEST_F(GoToRowTest, CtrlGGoesToTheRowInTheCurrentColumn) {
  std::string lines;
  for (int i = 0; i < 2000; ++i) lines += "id,MA,x\r\n";
  Load(lines);
  Browse(2, 3);
  std::string title;
  int startValue = -1;
  ASSERT_TRUE(WithBox([&] { Key(Qt::Key_G, Qt::ControlModifier); }, [&](GoToRowDialog* box) {
    title = box->windowTitle().toStdString();
    startValue = box->Row();
    Ask("1500");
  }));
  EXPECT_EQ(title, "Go to row");
  EXPECT_EQ(startValue, 3);  // the current row, to begin with
  EXPECT_EQ(Current(), At(2, 1500));
  EXPECT_TRUE(grid->viewport()->rect().intersects(grid->CellRect(2, 1500)));  // scrolled into view
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }, 5000));

  // Escape leaves the current cell where it was.
  ASSERT_TRUE(WithBox([&] { Key(Qt::Key_G, Qt::ControlModifier); }, [&](GoToRowDialog*) { Key(Qt::Key_Escape); }));
  EXPECT_EQ(Current(), At(2, 1500));
}

TEST_F(GoToRowTest, InAViewOfSomeRowsGoesToTheNextRowShownAndSaysSo) {
  // Rows 1, 3 and 4 hold bad cells.
  Load("a,MA,x\r\nb,TX,x\r\nc,CA,x\r\nd,ny,x\r\ne,NY,abcdefghijk\r\nf,MA,x\r\n");
  Key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(grid->ViewRowCount(), 3);
  std::string note;
  std::string lastNote;
  At afterFirst;
  ASSERT_TRUE(WithBox([&] { Key(Qt::Key_G, Qt::ControlModifier); }, [&](GoToRowDialog* box) {
    Ask("2");
    afterFirst = Current();
    note = box->Note().toStdString();
    Ask("5");
    lastNote = box->Note().toStdString();
    Key(Qt::Key_Return);  // the row now filled in is shown: Enter closes
  }));
  EXPECT_EQ(afterFirst, At(0, 3));
  EXPECT_EQ(note, "Row 2 is not among the rows shown: this is row 3, the next one shown.");
  EXPECT_EQ(lastNote, "Row 5 is not among the rows shown: this is row 4, the last one shown.");
  EXPECT_EQ(Current(), At(0, 4));
  EXPECT_EQ(grid->ViewRowCount(), 3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }, 5000));  // the view shows the same rows
}

TEST_F(GoToRowTest, ReadsTheWholeTextAndAnswersWhatIsNoRow) {
  std::string lines;
  for (int i = 0; i < 50; ++i) lines += "id,MA,x\r\n";
  Load(lines);
  Browse(1, 3);
  struct Step {
    const char* typed;
    At current;        // after Enter
    const char* note;  // "" when the box closed
    const char* field;  // the field's text after Enter
  };
  const Step steps[] = {
      // Not the digits that fit ("9"): the last row, said so.
      {"99999999999999999999", At(1, 49),
       "Row 99999999999999999999 is past the last row: this is row 49, the last one.", "49"},
      {"50", At(1, 49), "Row 50 is past the last row: this is row 49, the last one.", "49"},
      {"abc", At(1, 49), "\"abc\" is not a row number: type a row number from 0 to 49.", "abc"},
      {"-3", At(1, 49), "\"-3\" is not a row number: type a row number from 0 to 49.", "-3"},
      {"  12  ", At(1, 12), "", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.typed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }, 5000));
    std::string note = "(the box closed)";
    std::string field;
    bool open = false;
    At current;
    ASSERT_TRUE(WithBox([&] { Key(Qt::Key_G, Qt::ControlModifier); }, [&](GoToRowDialog* box) {
      Ask(step.typed);
      current = Current();
      open = box->isVisible();
      if (open) {
        note = box->Note().toStdString();
        field = box->Field()->text().toStdString();
        box->reject();
      }
    }));
    EXPECT_EQ(current, step.current);
    EXPECT_EQ(open, *step.note != '\0');
    if (open) {
      EXPECT_EQ(note, step.note);
      EXPECT_EQ(field, step.field);
    }
  }
  // Enter on the last row filled in closes the box there; an emptied field
  // asks for a number.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }, 5000));
  std::string emptyNote;
  ASSERT_TRUE(WithBox([&] { Key(Qt::Key_G, Qt::ControlModifier); }, [&](GoToRowDialog* box) {
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    emptyNote = box->Note().toStdString();
    Ask("123456789012");
    Key(Qt::Key_Return);
  }));
  EXPECT_EQ(emptyNote, "Type a row number from 0 to 49.");
  EXPECT_EQ(Current(), At(1, 49));
}

TEST_F(GoToRowTest, PastTheLastRowInAViewOfSomeRowsGoesToTheLastOneShown) {
  // Rows 1 and 3 hold bad cells; the grid's last row, 5, is not shown.
  Load("a,MA,x\r\nb,TX,x\r\nc,CA,x\r\nd,ny,x\r\ne,NY,x\r\nf,MA,x\r\n");
  Key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(grid->ViewRowCount(), 2);
  std::string note;
  ASSERT_TRUE(WithBox([&] { Key(Qt::Key_G, Qt::ControlModifier); }, [&](GoToRowDialog* box) {
    Ask("7");
    note = box->Note().toStdString();
    box->reject();
  }));
  EXPECT_EQ(note, "Row 7 is past the last row: this is row 3, the last one shown.");
  EXPECT_EQ(Current(), At(0, 3));
}

TEST_F(GoToRowTest, ReachedFromAButton) {
  Load(kSixLines);
  Browse(1, 2);
  auto* button = window->findChild<QPushButton*>("buLinkToWebClick");
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), button);
  ASSERT_TRUE(WithBox([&] { Key(Qt::Key_G, Qt::ControlModifier); }, [&](GoToRowDialog*) { Ask("4"); }));
  EXPECT_EQ(Current(), At(1, 4));
}

}  // namespace

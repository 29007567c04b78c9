// Finding and understanding the bad cells in the window: the tooltips of
// cells and buttons, F8 and Shift+F8, the count line and the scroll-bar marks.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolTip>
#include <functional>
#include <string>
#include <vector>

#include "grid/badcellmarks.h"
#include "grid/badcellnavigation.h"
#include "grid_fixture.h"

namespace {

// Column 1: TX (bad), MA, MA, ny (bad), MA; column 2: an 11-byte text in row 2.
constexpr const char* kThreeBad =
    "a,TX,abc\r\n"
    "b,MA,abc\r\n"
    "c,MA,abcdefghijk\r\n"
    "d,ny,abc\r\n"
    "e,MA,x\r\n";

const QString kEmDash = QString::fromUtf8("\xE2\x80\x94");

class VerdictViews : public GridFixture {
 protected:
  CountedBeeps beeps;
  void TearDown() override {
    QToolTip::hideText();
    GridFixture::TearDown();
  }
  // The tooltip shown for a help event at a point of a widget, or "" if none.
  static QString ToolTipAt(QWidget* widget, const QPoint& pos) {
    QHelpEvent event(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
    // An ignored help event shows no tooltip.
    return event.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
  }
  QString CellToolTip(int col, int row) const { return ToolTipAt(grid->viewport(), grid->CellRect(col, row).center()); }
  QLabel* CountLine() const { return window->findChild<QLabel*>("laBadCells"); }
  QString Count() const {
    QApplication::processEvents();
    return CountLine()->text();
  }
  std::pair<int, int> Current() const { return {grid->CurrentCol(), grid->CurrentRow()}; }
  BadCellScrollBar* Marks() const { return qobject_cast<BadCellScrollBar*>(grid->verticalScrollBar()); }
};

std::string Lines(int count, const std::function<std::string(int)>& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line(i) + "\r\n";
  return text;
}

}  // namespace

TEST_F(VerdictViews, CellToolTipsExplainTheVerdict) {
  // Before the first load no cell has been checked.
  EXPECT_EQ(CellToolTip(1, 0), "Not checked yet: no check has reached this cell.");
  Load(kThreeBad);
  struct TipCase {
    int col, row;
    QString tip;
  };
  const std::vector<TipCase> cases = {
      {1, 0, "Not allowed: column 1 must be exactly MA, CA or NY."},
      {1, 1, "Passes: one of MA, CA, NY."},
      {2, 2, "Too long: 11 bytes; column 2 holds at most 10."},
      {2, 0, "Passes: 3 bytes of at most 10."},
      {0, 0, ""},
      {4, 1, ""},
  };
  for (const TipCase& tc : cases) EXPECT_EQ(CellToolTip(tc.col, tc.row), tc.tip) << tc.col << "," << tc.row;
  // Right of the last column there is no cell and no tooltip.
  EXPECT_EQ(ToolTipAt(grid->viewport(), QPoint(grid->viewport()->width() - 2, 5)), "");

  // The explanation follows an edit.
  Browse(2, 2);
  Key(Qt::Key_F2);
  Key(Qt::Key_End);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Return);
  EXPECT_EQ(CellToolTip(2, 2), "Passes: 10 bytes of at most 10.");
}

TEST_F(VerdictViews, ButtonToolTipsSayWhatTheyDo) {
  const QString dir = QDir::current().absolutePath();
  struct ButtonCase {
    const char* name;
    QString mustHold;
  };
  const std::vector<ButtonCase> cases = {
      {"buLoad", QDir::toNativeSeparators(dir + "/TestDataPRX448.txt")},
      {"buSaveWithNewName", QDir::toNativeSeparators(dir + "/TmpPRX448SavedFile.txt")},
      {"buResizeCols", "widest text"},
      {"buAbout", "this program"},
      {"buLinkToWebClick", "clipboard"},
      {"buQuit", "without saving"},
  };
  for (const ButtonCase& tc : cases) {
    auto* button = window->findChild<QPushButton*>(tc.name);
    ASSERT_NE(button, nullptr) << tc.name;
    const QString tip = ToolTipAt(button, button->rect().center());
    EXPECT_TRUE(tip.contains(tc.mustHold)) << tc.name << ": " << tip.toStdString();
    EXPECT_TRUE(tip.endsWith('.')) << tip.toStdString();
    EXPECT_EQ(button->accessibleDescription(), tip) << tc.name;
    EXPECT_TRUE(button->accessibleName().contains(button->text())) << tc.name;
  }
  // The path is the current directory's when the tooltip is asked for.
  QTemporaryDir other;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(other.path());
  auto* load = window->findChild<QPushButton*>("buLoad");
  const QString moved = QDir::toNativeSeparators(QDir(other.path()).absoluteFilePath("TestDataPRX448.txt"));
  EXPECT_TRUE(ToolTipAt(load, load->rect().center()).contains(moved));
  // A screen reader reaching the button by the keyboard reads the new path too.
  auto* save = window->findChild<QPushButton*>("buSaveWithNewName");
  save->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(save->accessibleDescription().contains(
      QDir::toNativeSeparators(QDir(other.path()).absoluteFilePath("TmpPRX448SavedFile.txt"))));
  QDir::setCurrent(previous);
}

// A path in the help is written as the system writes it: on Windows with
// backslashes only, from the drive on (C:\...\TmpPRX448SavedFile.txt).
TEST_F(VerdictViews, ButtonHelpPathsUseTheSystemsSeparators) {
  for (const char* name : {"buLoad", "buSaveWithNewName"}) {
    auto* button = window->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    const QString tip = ToolTipAt(button, button->rect().center());
    const QString native = QDir::toNativeSeparators(QDir::currentPath());
    EXPECT_TRUE(tip.contains(native + QDir::separator())) << name << ": " << tip.toStdString();
#ifdef Q_OS_WIN
    EXPECT_FALSE(tip.contains('/')) << name << ": " << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral(":\\"))) << name << ": " << tip.toStdString();
#endif
  }
}

TEST_F(VerdictViews, F8AndShiftF8VisitTheBadCellsWrappingRound) {
  Load(kThreeBad);
  Browse(0, 0);
  const std::vector<std::pair<int, int>> forward = {{1, 0}, {2, 2}, {1, 3}, {1, 0}};
  for (auto expected : forward) {
    Key(Qt::Key_F8);
    EXPECT_EQ(Current(), expected);
  }
  const std::vector<std::pair<int, int>> backward = {{1, 3}, {2, 2}, {1, 0}, {1, 3}};
  for (auto expected : backward) {
    Key(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(Current(), expected);
  }
  EXPECT_EQ(beeps.Heard(), 0);
  EXPECT_FALSE(grid->IsEditing());
}

TEST_F(VerdictViews, F8ClosesAnOpenEditFirst) {
  Load(kThreeBad);
  Browse(1, 0);
  Type("MA");  // opens the editor and fixes the cell
  ASSERT_TRUE(grid->IsEditing());
  const int before = editEvents;
  Key(Qt::Key_F8);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(editEvents, before + 1);  // the closing re-check
  EXPECT_EQ(Cell(1, 0), "MA");
  EXPECT_FALSE(IsBad(1, 0));
  EXPECT_EQ(Current(), std::make_pair(2, 2));
  EXPECT_TRUE(grid->hasFocus());
  // Shift+F8 from an edit that breaks its cell: the search starts before it,
  // finds nothing bad there and wraps round to the last bad cell.
  Browse(1, 1);
  Type("X");
  Key(Qt::Key_F8, Qt::ShiftModifier);
  EXPECT_TRUE(IsBad(1, 1));
  EXPECT_EQ(Current(), std::make_pair(1, 3));
}

TEST_F(VerdictViews, F8WithNoBadCellBeepsAndStays) {
  Load("a,MA,abc\r\nb,CA,abc\r\n");
  Browse(2, 1);
  Key(Qt::Key_F8);
  Key(Qt::Key_F8, Qt::ShiftModifier);
  EXPECT_EQ(beeps.Heard(), 2);
  EXPECT_EQ(Current(), std::make_pair(2, 1));
}

TEST_F(VerdictViews, F8ScrollsTheFarBadCellIntoView) {
  Load(Lines(3000, [](int i) { return std::string("r,") + (i == 2500 ? "TX" : "MA") + ",x"; }));
  Browse(0, 0);
  Key(Qt::Key_F8);
  EXPECT_EQ(Current(), std::make_pair(1, 2500));
  EXPECT_TRUE(grid->viewport()->rect().contains(grid->CellRect(1, 2500)));
  Key(Qt::Key_F8, Qt::ShiftModifier);  // the only one: back to itself
  EXPECT_EQ(Current(), std::make_pair(1, 2500));
}

TEST_F(VerdictViews, CountLineFollowsLoadsEditsCutsAndPastes) {
  EXPECT_EQ(Count(), "");  // before the first load
  Browse(1, 0);
  Type("TX");
  Key(Qt::Key_Return);
  EXPECT_EQ(Count(), "");  // an edit is no load

  Load(kThreeBad);
  EXPECT_EQ(Count(), "3 bad cells " + kEmDash + " column 1: 2, column 2: 1");
  Browse(1, 0);
  Type("M");
  EXPECT_EQ(Count(), "3 bad cells " + kEmDash + " column 1: 2, column 2: 1");
  Type("A");  // each keystroke re-checks
  EXPECT_EQ(Count(), "2 bad cells " + kEmDash + " column 1: 1, column 2: 1");
  Key(Qt::Key_Return);

  Browse(1, 1);
  Key(Qt::Key_X, Qt::ControlModifier);  // MA cut out: empty is bad
  EXPECT_EQ(Count(), "3 bad cells " + kEmDash + " column 1: 2, column 2: 1");
  QGuiApplication::clipboard()->setText("NY\r\nCA\r\nMA\r\n");
  Browse(1, 1);
  Key(Qt::Key_V, Qt::ControlModifier);  // (1, 1) to (1, 3): all good
  EXPECT_EQ(Count(), "1 bad cell " + kEmDash + " column 2: 1");

  Load("a,MA,abc\r\n");
  EXPECT_EQ(Count(), "No bad cells");
  // A failed load leaves the count as it was.
  QFile::remove("TestDataPRX448.txt");
  WithBoxes([&] { window->buLoadClick(); }, [](QMessageBox* box) { ClickButton(box, QMessageBox::Ok); });
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_EQ(Count(), "No bad cells");
  // Fewer rows: the bad cells of the rows gone no longer count.
  Load(Lines(40, [](int i) { return std::string("r,") + (i >= 30 ? "TX" : "MA"); }));
  EXPECT_EQ(Count(), "10 bad cells " + kEmDash + " column 1: 10");
  Load(Lines(30, [](int) { return std::string("r,MA"); }));
  EXPECT_EQ(Count(), "No bad cells");
}

TEST_F(VerdictViews, CountLineSitsInTheBottomMarginAndFollowsIt) {
  Load(kThreeBad);
  QLabel* line = CountLine();
  ASSERT_NE(line, nullptr);
  for (const QSize size : {QSize(723, 363), QSize(900, 500), QSize(600, 300)}) {
    window->resize(size);
    QApplication::processEvents();
    const QRect g = grid->geometry();
    const QRect l = line->geometry();
    EXPECT_EQ(l.left(), g.left());
    EXPECT_EQ(l.top(), g.bottom() + 1);
    EXPECT_EQ(l.bottom(), window->height() - 1);
    EXPECT_GE(l.height(), line->fontMetrics().height() - 2);
    EXPECT_TRUE(line->isVisible());
    // It covers no other control.
    for (QWidget* other : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other != line && other->isVisible()) {
        EXPECT_FALSE(other->geometry().intersects(l)) << other->objectName().toStdString();
      }
    }
  }
}

TEST_F(VerdictViews, ScrollBarMarksStandForTheBadRows) {
  Load(Lines(1000, [](int i) { return std::string("r,") + (i == 0 || i == 500 || i == 999 ? "TX" : "MA"); }));
  BadCellScrollBar* bar = Marks();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  auto markedRows = [&] {
    std::vector<int> rows;
    int lastY = -1;
    for (const BadCellScrollBar::Mark& m : bar->Marks()) {
      EXPECT_GT(m.y, lastY);
      lastY = m.y;
      EXPECT_LE(m.firstRow, m.lastRow);
      EXPECT_GE(m.y, 0);
      EXPECT_LE(m.y + BadCellScrollBar::kMarkHeight, bar->height());
      rows.push_back(m.firstRow);
    }
    return rows;
  };
  auto marks = bar->Marks();
  ASSERT_EQ(marks.size(), 3u);
  for (const auto& [m, row] : {std::pair{marks[0], 0}, {marks[1], 500}, {marks[2], 999}}) {
    EXPECT_LE(m.firstRow, row);
    EXPECT_GE(m.lastRow, row);
  }
  // Several rows to a pixel: 1,000 rows on a groove of a few hundred pixels.
  EXPECT_GT(marks[0].lastRow, marks[0].firstRow);
  EXPECT_EQ(markedRows().size(), 3u);

  // Fixing row 500 takes its mark away; breaking row 700 adds one.
  window->sgData.StoreEditorText(1, 500, "CA");
  window->RecheckEditedCell(1, 500);
  window->sgData.StoreEditorText(1, 700, "XX");
  window->RecheckEditedCell(1, 700);
  marks = bar->Marks();
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_LE(marks[1].firstRow, 700);
  EXPECT_GE(marks[1].lastRow, 700);

  // The bar paints again when a re-check moves a mark, and only then.
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  // The count line and the marks follow a re-check through the event loop.
  auto settle = [] {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  };
  settle();
  bar->installEventFilter(&counter);
  window->sgData.StoreEditorText(1, 0, "TX2");  // still bad: no mark moves
  window->RecheckEditedCell(1, 0);
  settle();
  EXPECT_EQ(counter.paints, 0);
  window->sgData.StoreEditorText(1, 300, "XX");
  window->RecheckEditedCell(1, 300);
  settle();
  EXPECT_GE(counter.paints, 1);
  bar->removeEventFilter(&counter);
  marks = bar->Marks();
  ASSERT_EQ(marks.size(), 4u);

  // A click on the last mark, below the slider, goes to its bad cell.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, marks[3].y + 1));
  EXPECT_EQ(Current(), std::make_pair(1, 999));
  EXPECT_TRUE(grid->viewport()->rect().contains(grid->CellRect(1, 999)));
}

TEST_F(VerdictViews, ScrollBarMarksLeaveTheSliderInSightAndShowTheDensity) {
  // The first half of the rows all bad, the second half one bad row in 50.
  Load(Lines(2000, [](int i) { return std::string("r,") + (i < 1000 || i % 50 == 0 ? "TX" : "MA"); }));
  BadCellScrollBar* bar = Marks();
  ASSERT_NE(bar, nullptr);
  auto redPixels = [](const QImage& image, const QRect& area) {
    int red = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) red += image.pixel(x, y) == qRgb(0xFF, 0, 0) ? 1 : 0;
    }
    return red;
  };
  const QRect slider = bar->Slider();
  ASSERT_FALSE(slider.isEmpty());
  const QImage shot = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(redPixels(shot, slider), 0) << "the slider is covered by marks";
  EXPECT_GT(redPixels(shot, bar->rect()), 0);

  // A mark of the dense half is longer than one of the sparse half.
  const auto marks = bar->Marks();
  ASSERT_FALSE(marks.empty());
  EXPECT_DOUBLE_EQ(marks.front().share, 1.0);
  EXPECT_LT(marks.back().share, 0.5);
  auto markLength = [&](const BadCellScrollBar::Mark& m) {
    int length = 0;
    for (int x = 0; x < shot.width(); ++x) length += shot.pixel(x, m.y) == qRgb(0xFF, 0, 0) ? 1 : 0;
    return length;
  };
  const BadCellScrollBar::Mark* below = nullptr;  // a dense mark off the slider
  for (const auto& m : marks) {
    if (m.share == 1.0 && m.y > slider.bottom() + 1) below = &m;
  }
  ASSERT_NE(below, nullptr);
  EXPECT_GT(markLength(*below), markLength(marks.back()));
}

TEST_F(VerdictViews, ScrollBarMarksFollowTheColumnCount) {
  Load(Lines(1000, [](int i) { return std::string("r,MA,") + (i == 0 ? "far too long" : "ok"); }));
  ASSERT_EQ(Marks()->Marks().size(), 1u);
  window->sgData.SetColCount(2);  // column 2 and its bad cell are gone
  EXPECT_EQ(window->Verdicts().BadCount(), 0);
  EXPECT_TRUE(Marks()->Marks().empty());
  window->sgData.SetColCount(3);
  EXPECT_EQ(Marks()->Marks().size(), 1u);
}

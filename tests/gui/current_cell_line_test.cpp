// The current cell's line in the window's bottom margin: its place and
// verdict follow moves and keystrokes, and it never overlaps the count line.

#include <QLabel>

#include "grid_fixture.h"
#include "window/currentcellline.h"

namespace {

const std::string kEmDash = "\xE2\x80\x94";

class CurrentCellLineTest : public GridFixture {
 protected:
  QLabel* Line() const { return window->findChild<QLabel*>("laCurrentCell"); }
  QLabel* CountLine() const { return window->findChild<QLabel*>("laBadCells"); }
  // The whole line, also where the label shows it cut.
  std::string Text() const {
    QApplication::processEvents();
    return Line()->accessibleName().toStdString();
  }
};

TEST_F(CurrentCellLineTest, FollowsMovesAndEveryKeystroke) {
  Load(kSixLines);
  Browse(0, 2);
  EXPECT_EQ(Text(), "row 2, column 0");  // no rule checks column 0
  Browse(1, 4);
  EXPECT_EQ(Text(), "row 4, column 1 " + kEmDash + " Not allowed: column 1 must be exactly MA, CA or NY.");
  Key(Qt::Key_Down);
  EXPECT_EQ(Text(), "row 5, column 1 " + kEmDash + " Passes: one of MA, CA, NY.");

  // While typing, the editor covers the cell; the line tells its verdict.
  Browse(2, 1);
  Key(Qt::Key_F2);
  Key(Qt::Key_F2);  // the caret to the end of the text
  Type("k");
  EXPECT_EQ(Text(), "row 1, column 2 " + kEmDash + " Too long: 11 bytes; column 2 holds at most 10.");
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Text(), "row 1, column 2 " + kEmDash + " Passes: 10 bytes of at most 10.");
}

TEST_F(CurrentCellLineTest, InTheBadRowsViewNamesTheRowAndItsPlaceAmongTheRowsShown) {
  Load(kSixLines);  // only row 4 (TX) holds a bad cell
  Key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_FALSE(grid->ShowsAllRows());
  EXPECT_EQ(Text(), "row 4 of 6, column 0; the only row shown");
  Key(Qt::Key_Right);
  EXPECT_EQ(Text(), "row 4 of 6, column 1; the only row shown " + kEmDash +
                        " Not allowed: column 1 must be exactly MA, CA or NY.");
  Key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Text(), "row 4, column 1 " + kEmDash + " Not allowed: column 1 must be exactly MA, CA or NY.");
}

TEST_F(CurrentCellLineTest, PlaceTextGroupsThousandsAndNamesTheRowsShown) {
  CurrentCellLine::Place all;
  all.col = 2;
  all.row = 4201;
  all.rowCount = 10000000;
  EXPECT_EQ(CurrentCellLine::PlaceText(all), "row 4,201, column 2");
  CurrentCellLine::Place some = all;
  some.allRowsShown = false;
  some.viewRow = 11;
  some.viewRowCount = 4000;
  EXPECT_EQ(CurrentCellLine::PlaceText(some), "row 4,201 of 10,000,000, column 2; 12th of the 4,000 rows shown");
  // The place is an ordinal, with the suffix its last two digits ask for.
  for (const auto& [viewRow, words] : {std::pair<int, const char*>{0, "1st"}, {1, "2nd"}, {2, "3rd"}, {10, "11th"},
                                       {20, "21st"}, {111, "112th"}, {4000, "4,001st"}}) {
    some.viewRow = viewRow;
    some.viewRowCount = 10000;
    EXPECT_EQ(CurrentCellLine::PlaceText(some).toStdString(),
              std::string("row 4,201 of 10,000,000, column 2; ") + words + " of the 10,000 rows shown");
  }
}

TEST_F(CurrentCellLineTest, StaysBesideTheCountLineAtAnyWidth) {
  Load(kSixLines);
  Browse(2, 1);
  for (int width : {window->width(), 500, 380}) {
    window->resize(width, window->height());
    QApplication::processEvents();
    const QRect count = CountLine()->geometry();
    const QRect line = Line()->geometry();
    EXPECT_FALSE(count.intersects(line)) << width;
    EXPECT_GE(count.width(), CountLine()->fontMetrics().horizontalAdvance(CountLine()->text())) << width;
    EXPECT_LE(line.right(), grid->geometry().right()) << width;
    // Cut to fit, the whole line stays in the tooltip.
    const QString shown = Line()->text();
    EXPECT_LE(Line()->fontMetrics().horizontalAdvance(shown), Line()->contentsRect().width()) << width;
    if (shown.toStdString() != Text()) {
      EXPECT_EQ(Line()->toolTip().toStdString(), Text()) << width;
    }
  }
}

// Both margin lines draw unshaped and unkerned, as the grid does, and still
// take the window's font: a larger one reaches them.
TEST_F(CurrentCellLineTest, MarginLinesAreUnshapedInTheWindowsFont) {
  QFont larger = window->font();
  larger.setPointSizeF(larger.pointSizeF() * 2);
  window->setFont(larger);
  for (const QLabel* line : {Line(), CountLine()}) {
    SCOPED_TRACE(line->objectName().toStdString());
    EXPECT_TRUE(line->font().styleStrategy() & QFont::PreferNoShaping);
    EXPECT_FALSE(line->font().kerning());
    EXPECT_EQ(line->font().family(), larger.family());
    EXPECT_EQ(line->font().pointSizeF(), larger.pointSizeF());
  }
}

}  // namespace

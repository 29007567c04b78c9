// The current cell and the selected block can be seen on every cell colour.
#include <QColor>
#include <QRgb>

#include "grid_fixture.h"

using GridFrameOutline = GridFixture;

namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);
constexpr QRgb kRed = qRgb(0xFF, 0x00, 0x00);

}  // namespace

TEST_F(GridFrameOutline, TheFocusFrameOnABadCellContrastsWithRed) {
  Load(kSixLines);
  Browse(1, 4);
  ASSERT_TRUE(IsBad(1, 4));
  const QRect r = grid->CellRect(1, 4);
  const QImage img = Shot();
  int black = 0, white = 0;
  for (int i = 0; i < 8; ++i) {
    for (const QPoint p : {QPoint(r.left() + i, r.top()), QPoint(r.left(), r.top() + i),
                           QPoint(r.left() + i, r.bottom() - 1), QPoint(r.right() - 1, r.top() + i)}) {
      const QRgb px = img.pixel(p);
      EXPECT_TRUE(px == kBlack || px == kWhite) << p.x() << "," << p.y() << " #" << std::hex << px;
      black += px == kBlack;
      white += px == kWhite;
    }
  }
  EXPECT_GT(black, 0);
  // On a good cell the frame stays red dotted.
  Browse(1, 3);
  const QRect good = grid->CellRect(1, 3);
  const QImage after = Shot();
  EXPECT_EQ(after.pixel(good.left(), good.top()), kRed);
  EXPECT_EQ(after.pixel(good.left() + 1, good.top()), kWhite);
}

TEST_F(GridFrameOutline, ASelectedBlockIsOutlinedInTheHighlightColourOverUnchangedCells) {
  Load(kSixLines);
  Browse(1, 4);
  const QImage before = Shot();
  Key(Qt::Key_Left, Qt::ShiftModifier);
  Key(Qt::Key_Up, Qt::ShiftModifier);
  ASSERT_EQ(grid->Selection(), QRect(QPoint(0, 3), QPoint(1, 4)));
  const QImage img = Shot();
  const QRgb highlight = grid->palette().color(QPalette::Highlight).rgb();
  const QRect block = grid->CellRect(0, 3).united(grid->CellRect(1, 4));
  const int midX0 = grid->CellRect(0, 3).center().x();
  const int midX1 = grid->CellRect(1, 3).center().x();
  const int midY3 = grid->CellRect(0, 3).center().y();
  const int midY4 = grid->CellRect(0, 4).center().y();
  // Two pixels thick on every side; on the current cell (0, 3) the focus
  // frame lies over it.
  for (int d = 0; d < 2; ++d) {
    for (const QPoint p : {QPoint(midX1, block.top() + d), QPoint(midX0, block.bottom() - d),
                           QPoint(midX1, block.bottom() - d), QPoint(block.left() + d, midY4),
                           QPoint(block.right() - d, midY3), QPoint(block.right() - d, midY4)}) {
      EXPECT_EQ(img.pixel(p), highlight) << p.x() << "," << p.y();
    }
  }
  // Inside the outline the cells keep their fills and texts, the bad one too.
  for (const QPoint cell : {QPoint(0, 3), QPoint(1, 3), QPoint(0, 4), QPoint(1, 4)}) {
    const QRect inner = grid->CellRect(cell.x(), cell.y()).adjusted(3, 3, -3, -3);
    EXPECT_EQ(before.copy(inner), img.copy(inner)) << cell.x() << "," << cell.y();
  }
  EXPECT_EQ(img.pixel(grid->CellRect(1, 4).center().x(), grid->CellRect(1, 4).top() + 3), kRed);
  const QRect current = grid->CellRect(0, 3);
  EXPECT_EQ(img.pixel(current.left(), current.top()), kRed);  // the frame still shows

  // A single current cell has no outline.
  Key(Qt::Key_Down);
  const QImage single = Shot();
  EXPECT_EQ(single.pixel(midX1, block.top()), kWhite);
  EXPECT_EQ(single.pixel(block.left() + 1, midY3), kWhite);
}

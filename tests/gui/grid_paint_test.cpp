// What the user sees of the cells.
#include <QColor>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRgb>
#include <QScrollBar>
#include <string>

#include "grid_fixture.h"

namespace {

constexpr QRgb kSilver = qRgb(0xC0, 0xC0, 0xC0);
constexpr QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);
constexpr QRgb kRed = qRgb(0xFF, 0x00, 0x00);

// Pixels of a cell's inside, without its grid lines.
struct Inside {
  int pixels = 0;
  int background = 0;
  int foreign = 0;  // neither background nor a blend of text over it
  int textLike = 0;
};

// Bad cells: black text on red blends to (r, 0, 0). Good cells: green text on
// white blends to (w, g, w) with g >= w.
Inside Count(const QImage& img, const QRect& r, bool bad) {
  Inside in;
  for (int y = r.top(); y < r.bottom(); ++y) {
    for (int x = r.left(); x < r.right(); ++x) {
      const QRgb p = img.pixel(x, y);
      ++in.pixels;
      if (p == (bad ? kRed : kWhite)) {
        ++in.background;
        continue;
      }
      const bool blend = bad ? (qGreen(p) == 0 && qBlue(p) == 0)
                             : (qRed(p) == qBlue(p) && qGreen(p) >= qRed(p));
      if (blend) {
        ++in.textLike;
      } else {
        ++in.foreign;
      }
    }
  }
  return in;
}

bool GridLinesKept(const QImage& img, const QRect& r) {
  for (int x = r.left(); x <= r.right(); ++x)
    if (img.pixel(x, r.bottom()) != kSilver) return false;
  for (int y = r.top(); y <= r.bottom(); ++y)
    if (img.pixel(r.right(), y) != kSilver) return false;
  return true;
}

}  // namespace

using GridPaint = GridFixture;

TEST_F(GridPaint, BadCellIsBlackOnRedOverItsWholeRectangleWithItsLines) {
  Load(kSixLines);
  ASSERT_TRUE(IsBad(1, 4));
  const QImage img = Shot();
  const QRect r = grid->CellRect(1, 4);
  const Inside in = Count(img, r, true);
  EXPECT_EQ(in.foreign, 0);
  EXPECT_GT(in.textLike, 0);  // "TX" is there
  EXPECT_GT(in.background, in.pixels / 2);
  EXPECT_EQ(img.pixel(r.left(), r.top()), kRed);  // no frame, no margin
  EXPECT_TRUE(GridLinesKept(img, r));
}

TEST_F(GridPaint, GoodCellIsGreenOnWhite) {
  Load(kSixLines);
  const QRect r = grid->CellRect(1, 1);
  const Inside in = Count(Shot(), r, false);
  EXPECT_EQ(in.foreign, 0);
  EXPECT_GT(in.textLike, 0);
}

TEST_F(GridPaint, LongTextIsCutAtTheCellEdgeAndAnEmptyCellShowsOnlyItsBackground) {
  Load(kSixLines);
  // Written without a check or an auto-size: far wider than column 1.
  window->sgData.SetCells(1, 3, std::string(80, 'W'));
  const QImage img = Shot();
  const QRect longCell = grid->CellRect(1, 3);
  const QRect empty = grid->CellRect(2, 3);
  ASSERT_EQ(Cell(2, 3), "");

  // The text runs on to the edge of its own cell...
  bool inkNearEdge = false;
  for (int y = longCell.top() + 2; y < longCell.bottom(); ++y)
    for (int x = longCell.right() - 4; x < longCell.right(); ++x)
      if (img.pixel(x, y) != kWhite) inkNearEdge = true;
  EXPECT_TRUE(inkNearEdge);
  EXPECT_TRUE(GridLinesKept(img, longCell));
  // ...and nothing of it reaches the next cell, which is empty and good.
  const Inside in = Count(img, empty, false);
  EXPECT_EQ(in.background, in.pixels);
  EXPECT_TRUE(GridLinesKept(img, empty));
}

TEST_F(GridPaint, TextStartsTwoPixelsInFromTheCorner) {
  Load(kSixLines);
  window->sgData.SetCells(0, 2, "|");
  const QImage img = Shot();
  const QRect r = grid->CellRect(0, 2);
  int firstInkX = -1;
  for (int x = r.left(); x < r.right() && firstInkX < 0; ++x)
    for (int y = r.top(); y < r.bottom(); ++y)
      if (img.pixel(x, y) != kWhite) {
        firstInkX = x;
        break;
      }
  EXPECT_GE(firstInkX, r.left() + 2);
  EXPECT_LE(firstInkX, r.left() + 4);
}

TEST_F(GridPaint, SelectedBlockKeepsTheLookOfItsCellsInsideItsOutline) {
  Load(kSixLines);
  const QImage before = Shot();
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  ASSERT_EQ(grid->Selection(), QRect(QPoint(0, 0), QPoint(1, 1)));
  ASSERT_EQ(grid->CurrentCol(), 1);
  const QImage after = Shot();
  for (const QPoint cell : {QPoint(1, 0), QPoint(0, 1)}) {
    const QRect r = grid->CellRect(cell.x(), cell.y()).adjusted(3, 3, -3, -3);
    EXPECT_EQ(before.copy(r), after.copy(r)) << cell.x() << "," << cell.y();
  }
}

TEST_F(GridPaint, FocusFrameIsDottedRedOnlyWhileBrowsingWithFocus) {
  Load(kSixLines);
  Browse(0, 2);
  const QRect r = grid->CellRect(0, 2);
  QImage img = Shot();
  EXPECT_EQ(img.pixel(r.left(), r.top()), kRed);
  EXPECT_EQ(img.pixel(r.left() + 1, r.top()), kWhite);
  EXPECT_EQ(img.pixel(r.left() + 2, r.top()), kRed);
  EXPECT_EQ(img.pixel(r.left(), r.bottom() - 1), kRed);  // just inside the bottom line
  EXPECT_EQ(img.pixel(r.left(), r.bottom()), kSilver);

  Key(Qt::Key_F2);
  ASSERT_TRUE(grid->IsEditing());
  img = Shot();
  EXPECT_EQ(img.pixel(r.left(), r.top()), kWhite);  // the editor's margin shows the cell, no frame

  Key(Qt::Key_Return);
  window->findChild<QPushButton*>("buAbout")->setFocus();
  img = Shot();
  const QRect current = grid->CellRect(grid->CurrentCol(), grid->CurrentRow());
  EXPECT_EQ(img.pixel(current.left(), current.top()), kWhite);
}

TEST_F(GridPaint, RowsPastTheColourTablesShowTheirVerdicts) {
  std::string lines;
  for (int i = 0; i < 30; ++i) {
    lines += 'r';
    lines += std::to_string(i);
    lines += i == 27 ? ",TX,a\r\n" : ",MA,a\r\n";
  }
  Load(lines);
  Key(Qt::Key_End, Qt::ControlModifier);
  ASSERT_EQ(grid->CurrentRow(), 29);
  const QImage img = Shot();
  const QRect bad = grid->CellRect(1, 27);
  const QRect good = grid->CellRect(1, 28);
  ASSERT_TRUE(grid->viewport()->rect().contains(bad));
  EXPECT_EQ(Count(img, bad, true).foreign, 0);
  EXPECT_EQ(img.pixel(bad.left() + 1, bad.top() + 1), kRed);
  EXPECT_EQ(Count(img, good, false).foreign, 0);
}

TEST_F(GridPaint, AreaBeyondTheCellsIsTheWindowColour) {
  Load(kSixLines);
  const QImage img = Shot();
  const QColor base = grid->palette().color(QPalette::Base);
  const QRect last = grid->CellRect(6, 5);
  ASSERT_LT(last.bottom() + 5, img.height());
  EXPECT_EQ(img.pixel(5, last.bottom() + 5), base.rgb());
  if (last.right() + 5 < img.width()) {
    EXPECT_EQ(img.pixel(last.right() + 5, 5), base.rgb());
  }
}

TEST_F(GridPaint, RowHeightIsTheFontLineHeightPlusSeven) {
  EXPECT_EQ(grid->RowHeight(), QFontMetrics(grid->GridFont()).height() + 7);
  EXPECT_EQ(grid->CellRect(0, 1).top() - grid->CellRect(0, 0).top(), grid->RowHeight());
  EXPECT_EQ(grid->CellRect(0, 0).width(), 128);
}

namespace {

// The lengths of the runs of silver pixels along a line of an image.
std::vector<int> SilverRuns(const QImage& img, QPoint from, QPoint step) {
  std::vector<int> runs;
  int run = 0;
  for (QPoint at = from; img.rect().contains(at); at += step) {
    if (img.pixel(at) == kSilver) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  return runs;
}

TEST_F(GridFixture, GridLinesAreOneDevicePixelAtAnyRatio) {
  Load(kSixLines);
  for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
    QImage img(grid->viewport()->size() * ratio, QImage::Format_RGB32);
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::black);
    grid->viewport()->render(&img);
    // Down column 0 just right of its left edge, off the texts; along row 3
    // through its middle, whose column 2 cell is empty.
    const QRect cell0 = grid->CellRect(0, 0);
    const int x = qRound((cell0.left() + cell0.width() - 6) * ratio);
    const std::vector<int> down = SilverRuns(img, QPoint(x, 0), QPoint(0, 1));
    const QRect row3 = grid->CellRect(0, 3);
    const std::vector<int> across = SilverRuns(img, QPoint(0, qRound((row3.top() + 5) * ratio)), QPoint(1, 0));
    ASSERT_GE(down.size(), 6u) << ratio;
    ASSERT_GE(across.size(), 3u) << ratio;
    for (int run : down) EXPECT_EQ(run, 1) << "a horizontal line at ratio " << ratio;
    for (int run : across) EXPECT_EQ(run, 1) << "a vertical line at ratio " << ratio;
  }
}

}  // namespace

// A paint device that draws nothing and counts what is drawn on it: rects,
// lines, paths, text items, images.
class CountingEngine : public QPaintEngine {
 public:
  CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawRects(const QRect*, int n) override { drawn += n; }
  void drawRects(const QRectF*, int n) override { drawn += n; }
  void drawLines(const QLine*, int n) override { drawn += n; }
  void drawLines(const QLineF*, int n) override { drawn += n; }
  void drawPath(const QPainterPath&) override { ++drawn; }
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++drawn; }
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override { ++drawn; }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++drawn; }
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { ++drawn; }
  void drawTextItem(const QPointF&, const QTextItem&) override { ++drawn; }
  Type type() const override { return QPaintEngine::User; }
  int64_t drawn = 0;
};

class CountingDevice : public QPaintDevice {
 public:
  explicit CountingDevice(QSize size) : size_(size) {}
  QPaintEngine* paintEngine() const override { return &engine; }
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmDepth: return 32;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return QPaintDevice::metric(m);
    }
  }
  mutable CountingEngine engine;

 private:
  QSize size_;
};

// The current cell's frame is painted where it shows: on a cell far wider
// than any screen it costs what it costs on a cell that fits, counted as the
// things drawn in a paint of the whole view.
TEST_F(GridFixture, TheFrameOfACellWiderThanTheScreenCostsWhatANormalOneCosts) {
  std::string bytes = "a,MA,x,short note\r\n";
  bytes += "b,MA,x," + std::string(40'000, 'w') + "\r\n";
  for (int i = 0; i < 30; ++i) bytes += "row,MA,x,n\r\n";
  Load(bytes);
  ASSERT_GT(grid->CellRect(3, 1).width(), 100'000);
  // The same cells in view, the frame on a narrow cell, then on the wide one.
  grid->SetCurrentCell(3, 3);
  const int scrolled = grid->horizontalScrollBar()->value();
  const auto recorded = [&](int col, int row) {
    grid->SetCurrentCell(col, row);
    grid->horizontalScrollBar()->setValue(scrolled);
    QApplication::processEvents();
    CountingDevice device(grid->viewport()->size());
    grid->viewport()->render(&device);
    return device.engine.drawn;
  };
  const int64_t narrow = recorded(2, 3);
  const int64_t wide = recorded(3, 3);
  ASSERT_GT(narrow, 0);
  EXPECT_LE(wide, narrow + 4) << narrow << " drawn with the frame on a narrow cell, " << wide << " on the wide one";
}

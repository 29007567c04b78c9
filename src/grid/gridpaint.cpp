// The grid widget's painting: the cells in view through the window's
// drawCell handler, their grid lines, the focus frame and the block outline.

#include <QPaintEvent>
#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <vector>

#include "grid/blockoutline.h"
#include "grid/gridconversions.h"
#include "grid/gridwidget.h"

using gridconv::ClampToInt;
using gridconv::FromUtf8;

namespace {

const QColor kGridLineColour(0xC0, 0xC0, 0xC0);
const QColor kFocusFrameColour(0xFF, 0x00, 0x00);
// On a dark fill, the bad cells' red among them, red dots would not show: the
// frame alternates these two there.
const QColor kDarkFillFrameColours[2] = {QColor(0, 0, 0), QColor(0xFF, 0xFF, 0xFF)};

}  // namespace

void GridWidget::TextOut(int x, int y, const QString& text) { canvas_->drawText(QPoint(x, y + ascent_), text); }

QString GridWidget::PaintedText(std::string_view utf8) {
  constexpr size_t kMaxPaintedBytes = 64 * 1024;
  if (utf8.size() > kMaxPaintedBytes) {
    size_t end = kMaxPaintedBytes;
    for (int i = 0; i < 3 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80; ++i) --end;
    utf8 = utf8.substr(0, end);
  }
  return FromUtf8(utf8);
}

void GridWidget::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  const QColor gridColour = palette().color(QPalette::Base);
  const QRect view = viewport()->rect();
  const int64_t hOff = horizontalScrollBar()->value();
  const int64_t vOff = verticalScrollBar()->value();
  const int cellsRight = ClampToInt(TotalWidth() - hOff);
  const int cellsBottom = ClampToInt(TotalHeight() - vOff);

  // 1. The area right of the last column and below the last row.
  if (cellsRight < view.width()) p.fillRect(QRect(cellsRight, 0, view.width() - cellsRight, view.height()), gridColour);
  if (cellsBottom < view.height()) {
    p.fillRect(QRect(0, cellsBottom, view.width(), view.height() - cellsBottom), gridColour);
  }
  if (!HasCells()) return;

  // 2. The cells in view that meet the area to repaint, row by row. Rows all
  // have the same height, so the rows in view follow from the offset alone.
  const QRegion& region = event->region();
  const QRect bounds = region.boundingRect() & view;
  if (bounds.isEmpty()) return;
  const int64_t firstRow = (vOff + bounds.top()) / rowHeight_;
  const int64_t lastRow = std::min<int64_t>(ViewRowCount() - 1, (vOff + bounds.bottom()) / rowHeight_);

  struct Column {
    int col;
    int x;
    int width;
  };
  std::vector<Column> columns;
  int64_t x = -hOff;
  for (int c = 0; c < grid_->ColCount() && x <= bounds.right(); ++c) {
    const int w = grid_->ColWidths(c);
    if (w > 0 && x + w > bounds.left()) columns.push_back({c, static_cast<int>(x), w});
    x += w;
  }

  const bool frame = (hasFocus() || frameWithoutFocus_) && !editor_->IsOpen();
  canvas_ = &p;
  for (int64_t r = firstRow; r <= lastRow; ++r) {
    const int row = static_cast<int>(r);
    const int y = static_cast<int>(r * rowHeight_ - vOff);
    for (const Column& column : columns) {
      const QRect rect(column.x, y, column.width, rowHeight_);
      if (region.intersects(rect)) PaintCell(p, column.col, row, rect);
    }
    if (frame && row == sel_.current.viewRow) {
      const QRect rect = ViewCellRect(sel_.current.col, sel_.current.viewRow);
      if (rect.intersects(bounds)) PaintFocusFrame(p, rect, bounds);
    }
  }
  canvas_ = nullptr;

  // Over all the cells: the selected block's outline, and the focus frame
  // once more where the outline runs over the current cell.
  if (BlockIsMultiCell(ViewSelection())) {
    PaintBlockOutline(p, BlockArea(ViewSelection()), palette().color(QPalette::Highlight));
    const QRect rect = ViewCellRect(sel_.current.col, sel_.current.viewRow);
    if (frame && rect.intersects(bounds)) PaintFocusFrame(p, rect, bounds);
  }
}

bool GridWidget::BlockIsMultiCell(const QRect& block) {
  return block.left() != block.right() || block.top() != block.bottom();
}

QRect GridWidget::BlockArea(const QRect& block) const {
  return ViewCellRect(block.left(), block.top()).united(ViewCellRect(block.right(), block.bottom()));
}

void GridWidget::PaintCell(QPainter& p, int col, int viewRow, const QRect& rect) {
  const QRect block = ViewSelection();
  int state = 0;
  if (col == sel_.current.col && viewRow == sel_.current.viewRow) {
    state = gdSelected | gdFocused;
  } else if (block.contains(col, viewRow)) {
    state = gdSelected;
  }
  const int row = GridRowOf(viewRow);

  p.save();
  p.setClipRect(rect);
  // Preparation and the default look: the handler paints over all of it.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setFont(gridFont_);
  const bool selected = state == gdSelected;
  const QColor brush = palette().color(selected ? QPalette::Highlight : QPalette::Base);
  p.setBrush(brush);
  p.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
  p.fillRect(rect, brush);
  TextOut(rect.left() + 2, rect.top() + 2, PaintedText(grid_->CellText(col, row)));

  emit drawCell(col, row, rect, state);
  // The handler's fill, which the focus frame has to stand out from.
  if (state & gdFocused) currentCellFill_ = p.brush().color();

  PaintGridLines(p, rect);
  p.restore();
}

void GridWidget::PaintGridLines(QPainter& p, const QRect& rect) {
  // Along the cell's last device pixel row, then its last device pixel
  // column: one device pixel wide at any device pixel ratio. A line one
  // logical pixel wide would cover one or two device pixels by turns at a
  // ratio such as 1.5. The painter's device transform (the ratio's scale and
  // the viewport's place in the window) says where the device pixels lie; an
  // edge is where the fill of the next cell starts, its rounded device edge.
  const QTransform& device = p.deviceTransform();
  const qreal sx = device.m11();
  const qreal sy = device.m22();
  if (sx <= 0 || sy <= 0) return;
  const auto lastPixel = [](qreal edge, qreal scale, qreal shift) {
    return (std::round(edge * scale + shift) - 1 - shift) / scale;
  };
  const qreal bottom = lastPixel(rect.top() + rect.height(), sy, device.dy());
  const qreal right = lastPixel(rect.left() + rect.width(), sx, device.dx());
  p.fillRect(QRectF(rect.left(), bottom, rect.width(), 1 / sy), kGridLineColour);
  p.fillRect(QRectF(right, rect.top(), 1 / sx, rect.height()), kGridLineColour);
}

void GridWidget::PaintFocusFrame(QPainter& p, const QRect& rect, const QRect& visible) {
  // Dotted: every other pixel, along the top row and left column and the row
  // and column just inside the grid lines.
  const int left = rect.left();
  const int top = rect.top();
  const int right = rect.right() - 1;
  const int bottom = rect.bottom() - 1;
  // Red dots with the fill between them on a light cell; black and white
  // dots in turn on a dark one: a two-pixel pattern, tiled from the frame's
  // corner along each side, so that a side costs one fill however long it
  // is, and only its part inside `visible` is filled.
  const bool light = qGray(currentCellFill_.rgb()) >= 128;
  const QColor first = light ? kFocusFrameColour : kDarkFillFrameColours[0];
  const QColor second = light ? QColor(Qt::transparent) : kDarkFillFrameColours[1];
  QImage across(2, 1, QImage::Format_ARGB32);
  across.setPixelColor(0, 0, first);
  across.setPixelColor(1, 0, second);
  QImage down(1, 2, QImage::Format_ARGB32);
  down.setPixelColor(0, 0, first);
  down.setPixelColor(0, 1, second);
  const QRect frame = QRect(QPoint(left, top), QPoint(right, bottom)) & visible;
  if (frame.isEmpty()) return;
  p.save();
  p.setBrushOrigin(left, top);
  const QBrush acrossBrush(across);
  const QBrush downBrush(down);
  if (top >= frame.top()) p.fillRect(QRect(frame.left(), top, frame.width(), 1), acrossBrush);
  if (bottom <= frame.bottom()) p.fillRect(QRect(frame.left(), bottom, frame.width(), 1), acrossBrush);
  if (left >= frame.left()) p.fillRect(QRect(left, frame.top(), 1, frame.height()), downBrush);
  if (right <= frame.right()) p.fillRect(QRect(right, frame.top(), 1, frame.height()), downBrush);
  p.restore();
}

#include "grid/badcellmarks.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QRegion>
#include <algorithm>
#include <cstdlib>

namespace {

const QColor kMarkColour(0xFF, 0x00, 0x00);

}  // namespace

BadCellScrollBar::BadCellScrollBar(const griddata::StringGrid& grid, griddata::VerdictStore& verdicts,
                                   QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), grid_(grid), verdicts_(verdicts) {}

QRect BadCellScrollBar::Slider() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

QRect BadCellScrollBar::Groove() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
}

std::vector<BadCellScrollBar::Mark> BadCellScrollBar::Marks() const {
  std::vector<Mark> marks;
  const QRect groove = Groove();
  const int64_t gridRows = grid_.RowCount();
  const bool someRows = rows_ != nullptr && !rows_->IsIdentity();
  const int64_t rows = someRows ? rows_->ViewRowCount() : gridRows;  // along the groove
  const int64_t height = groove.height();
  if (rows <= 0 || height <= kMarkHeight) return marks;
  // As many rows to a bucket as one pixel of the groove stands for.
  const auto rowsPerBucket = static_cast<int32_t>((gridRows + height - 1) / height);
  if (verdicts_.BucketRows() != rowsPerBucket) verdicts_.SetBucketRows(rowsPerBucket);
  const std::span<const uint32_t> buckets = verdicts_.Buckets();
  for (size_t i = 0; i < buckets.size(); ++i) {
    if (buckets[i] == 0) continue;
    const int64_t first = static_cast<int64_t>(i) * rowsPerBucket;
    const int64_t last = std::min(gridRows, first + rowsPerBucket) - 1;
    // The bucket's rows as the view places them: the rows shown of them.
    int64_t top = first;
    int64_t end = last + 1;
    if (someRows) {
      top = rows_->ViewRowsBefore(static_cast<int32_t>(first));
      end = rows_->ViewRowsBefore(static_cast<int32_t>(last + 1));
      if (top == end) continue;
    }
    // Centred on the middle of its rows, inside the groove.
    const int64_t middle = groove.top() + (top + end) * height / (2 * rows);
    const int y = static_cast<int>(std::clamp<int64_t>(middle - kMarkHeight / 2, groove.top(),
                                                       groove.top() + height - kMarkHeight));
    const double share = std::min(1.0, buckets[i] / static_cast<double>(last - first + 1));
    marks.push_back({y, static_cast<int>(first), static_cast<int>(last), share});
  }
  return marks;
}

std::vector<QRect> BadCellScrollBar::MarkRects() const {
  const QRect groove = Groove();
  const int longest = std::max(3, (groove.width() - 2) / 2);
  std::vector<QRect> rects;
  for (const Mark& mark : Marks()) {
    const int length = std::clamp(static_cast<int>(mark.share * longest + 0.5), 3, longest);
    rects.emplace_back(groove.right() - 1 - length, mark.y, length, kMarkHeight);
  }
  return rects;
}

void BadCellScrollBar::RefreshMarks() {
  if (MarkRects() != drawnMarks_) update();
}

void BadCellScrollBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  QPainter p(this);
  // Everywhere but the slider, which stays on top.
  p.setClipRegion(QRegion(rect()).subtracted(QRegion(Slider())));
  drawnMarks_ = MarkRects();
  for (const QRect& mark : drawnMarks_) p.fillRect(mark, kMarkColour);
}

void BadCellScrollBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QRect slider = Slider();
    const int y = event->position().toPoint().y();
    if (!slider.contains(event->position().toPoint()) && Groove().contains(event->position().toPoint())) {
      // The nearest mark within a pixel or two of the click.
      const Mark* nearest = nullptr;
      const std::vector<Mark> marks = Marks();
      for (const Mark& mark : marks) {
        const int distance = std::abs(mark.y + kMarkHeight / 2 - y);
        if (distance <= 2 && (nearest == nullptr || distance < std::abs(nearest->y + kMarkHeight / 2 - y))) nearest = &mark;
      }
      if (nearest != nullptr) {
        emit markClicked(nearest->firstRow, nearest->lastRow);
        event->accept();
        return;
      }
    }
  }
  QScrollBar::mousePressEvent(event);
}

#include "grid/blockoutline.h"

#include <QPainter>
#include <array>

namespace {

std::array<QRect, 4> Strips(const QRect& area) {
  const int w = kBlockOutlineWidth;
  return {QRect(area.left(), area.top(), area.width(), w), QRect(area.left(), area.bottom() - w + 1, area.width(), w),
          QRect(area.left(), area.top(), w, area.height()), QRect(area.right() - w + 1, area.top(), w, area.height())};
}

}  // namespace

QRegion BlockOutlineRegion(const QRect& area) {
  QRegion region;
  for (const QRect& strip : Strips(area)) region += strip;
  return region;
}

void PaintBlockOutline(QPainter& p, const QRect& area, const QColor& colour) {
  for (const QRect& strip : Strips(area)) p.fillRect(strip, colour);
}

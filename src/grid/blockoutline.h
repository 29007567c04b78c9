#pragma once
// The outline around a selected block of two or more cells. The cell painting
// covers the selection colours, so without it nobody could see which cells a
// cut would empty. It lies over the cells, inside the block's pixel area, and
// leaves every cell's fill and text inside it as they are.

#include <QColor>
#include <QRect>
#include <QRegion>

class QPainter;

inline constexpr int kBlockOutlineWidth = 2;

// The pixels the outline of a block covering `area` (viewport pixels) takes.
QRegion BlockOutlineRegion(const QRect& area);
void PaintBlockOutline(QPainter& p, const QRect& area, const QColor& colour);

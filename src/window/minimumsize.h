#pragma once
// The smallest size the window may be given: buQuit, which follows the right
// edge, stops short of the buttons on its left with the gap the stored layout
// keeps between them, and the grid, which follows both edges, keeps a few
// rows and the margin under it for the count line and the current cell's
// line. Taken from the window's controls as placed, so it grows with the
// font as they do.

#include <QSize>

class QWidget;
class GridWidget;

QSize MinimumWindowSize(const QWidget& window, const GridWidget& grid);

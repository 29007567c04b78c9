#include "window/minimumsize.h"

#include <QScrollBar>
#include <QWidget>
#include <algorithm>

#include "grid/gridwidget.h"

namespace {

// Rows of the grid that stay in view at the smallest height.
constexpr int kRowsInView = 3;

QRect Place(const QWidget& window, const char* name) {
  const auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
  return control != nullptr ? control->geometry() : QRect();
}

}  // namespace

QSize MinimumWindowSize(const QWidget& window, const GridWidget& grid) {
  const QRect quit = Place(window, "buQuit");
  const QRect resize = Place(window, "buResizeCols");
  const QRect about = Place(window, "buAbout");
  const QRect link = Place(window, "buLinkToWebClick");
  // buQuit keeps its distance from the right edge; on its left it stops at
  // the gap between buResizeCols and buAbout.
  const int rightMargin = window.width() - (quit.x() + quit.width());
  const int gap = about.x() - (resize.x() + resize.width());
  const int buttonsRight = std::max(about.x() + about.width(), link.x() + link.width());
  const int width = buttonsRight + gap + quit.width() + rightMargin;

  const QRect gridPlace = grid.geometry();
  const int margin = window.height() - (gridPlace.y() + gridPlace.height());
  const int frame = 2 * grid.frameWidth();
  const int gridHeight = kRowsInView * grid.RowHeight() + grid.horizontalScrollBar()->sizeHint().height() + frame;
  return QSize(width, gridPlace.y() + gridHeight + margin);
}

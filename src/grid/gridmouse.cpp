// The grid's mouse input: a click makes a cell current, a further click on
// the current cell opens its editor, Shift+click and a drag stretch the block.
// A right click on a cell outside the selected block makes that cell current
// before the context menu opens, as spreadsheets do; inside the block it
// keeps the block, for the menu's Cut and Copy.

#include <QContextMenuEvent>
#include <QMouseEvent>

#include "grid/gridwidget.h"

void GridWidget::mousePressEvent(QMouseEvent* event) {
  clickOpensEdit_ = false;
  const bool closedByThisClick = clickClosedEdit_;
  clickClosedEdit_ = false;
  int col = 0;
  int viewRow = 0;
  if (event->button() == Qt::RightButton && ViewCellAt(event->position().toPoint(), col, viewRow)) {
    if (editor_->IsOpen()) CloseEdit(Move::None, true);
    if (!ViewSelection().contains(col, viewRow)) MoveCurrent(col, viewRow, false);
    return;
  }
  if (event->button() != Qt::LeftButton || !ViewCellAt(event->position().toPoint(), col, viewRow)) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  if (editor_->IsOpen()) {
    CloseEdit(Move::None, true);
    MoveCurrent(col, viewRow, false);
    return;
  }
  if (closedByThisClick) {
    MoveCurrent(col, viewRow, false);
    return;
  }
  if (event->modifiers() & Qt::ShiftModifier) {
    MoveCurrent(col, viewRow, true);
    return;
  }
  clickOpensEdit_ = col == sel_.current.col && viewRow == sel_.current.viewRow;
  MoveCurrent(col, viewRow, false);
  dragging_ = true;
}

void GridWidget::mouseMoveEvent(QMouseEvent* event) {
  int col = 0;
  int viewRow = 0;
  if (!dragging_ || !(event->buttons() & Qt::LeftButton) || editor_->IsOpen() ||
      !ViewCellAt(event->position().toPoint(), col, viewRow)) {
    QAbstractScrollArea::mouseMoveEvent(event);
    return;
  }
  if (col != sel_.current.col || viewRow != sel_.current.viewRow) {
    clickOpensEdit_ = false;
    MoveCurrent(col, viewRow, true);
  }
}

void GridWidget::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  int col = 0;
  int viewRow = 0;
  const bool opens = clickOpensEdit_ && event->button() == Qt::LeftButton &&
                     ViewCellAt(event->position().toPoint(), col, viewRow) && col == sel_.current.col && viewRow == sel_.current.viewRow;
  clickOpensEdit_ = false;
  if (opens) {
    OpenEdit();
    return;
  }
  QAbstractScrollArea::mouseReleaseEvent(event);
}

// The second press of a fast double click comes as a double-click event. The
// scroll area would drop it; taken as a press, it is the further click on the
// now current cell that opens the editor.
void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void GridWidget::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  emit contextMenuAsked(event->globalPos());
}

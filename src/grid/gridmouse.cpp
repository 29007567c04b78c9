// The grid's mouse input: a click makes a cell current, a further click on
// the current cell opens its editor, Shift+click and a drag stretch the block.

#include <QMouseEvent>

#include "grid/gridwidget.h"

void GridWidget::mousePressEvent(QMouseEvent* event) {
  clickOpensEdit_ = false;
  const bool closedByThisClick = clickClosedEdit_;
  clickClosedEdit_ = false;
  int col = 0;
  int row = 0;
  if (event->button() != Qt::LeftButton || !CellAt(event->position().toPoint(), col, row)) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  if (editing_) {
    CloseEdit(Move::None, true);
    MoveCurrent(col, row, false);
    return;
  }
  if (closedByThisClick) {
    MoveCurrent(col, row, false);
    return;
  }
  if (event->modifiers() & Qt::ShiftModifier) {
    MoveCurrent(col, row, true);
    return;
  }
  clickOpensEdit_ = col == curCol_ && row == curRow_;
  MoveCurrent(col, row, false);
  dragging_ = true;
}

void GridWidget::mouseMoveEvent(QMouseEvent* event) {
  int col = 0;
  int row = 0;
  if (!dragging_ || !(event->buttons() & Qt::LeftButton) || editing_ ||
      !CellAt(event->position().toPoint(), col, row)) {
    QAbstractScrollArea::mouseMoveEvent(event);
    return;
  }
  if (col != curCol_ || row != curRow_) {
    clickOpensEdit_ = false;
    MoveCurrent(col, row, true);
  }
}

void GridWidget::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  int col = 0;
  int row = 0;
  const bool opens = clickOpensEdit_ && event->button() == Qt::LeftButton &&
                     CellAt(event->position().toPoint(), col, row) && col == curCol_ && row == curRow_;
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

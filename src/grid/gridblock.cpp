// The selected block as a spreadsheet's selection: whole columns and rows of
// the view, and one text from the editor into every cell of it.

#include "grid/gridwidget.h"

void GridWidget::SelectWholeColumn() {
  if (!HasCells()) return;
  sel_.anchor.col = sel_.current.col;
  sel_.allRows = true;
  viewport()->update();
}

void GridWidget::SelectWholeRow() {
  if (!HasCells()) return;
  sel_.anchor.viewRow = sel_.current.viewRow;
  sel_.allCols = true;
  viewport()->update();
}

void GridWidget::CloseEditFillingBlock() {
  const QRect block = ViewSelection();
  if (!BlockIsMultiCell(block)) {
    CloseEdit(Move::None, true);
    return;
  }
  // The fill joins the edit's change, so it comes while the edit is open.
  emit fillRequested(block);
  const griddata::GridSelection selected = sel_;
  CloseEdit(Move::None, true);
  // The block stays selected, to be seen, copied or filled again.
  if (HasCells() && !editor_->IsOpen()) {
    sel_.anchor = selected.anchor;
    sel_.allRows = selected.allRows;
    sel_.allCols = selected.allCols;
    ClampCurrent();
    viewport()->update();
  }
}

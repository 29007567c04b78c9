// The selected block as a spreadsheet's selection: whole columns and rows of
// the view, and one text from the editor into every cell of it.

#include "grid/gridwidget.h"

void GridWidget::SelectWholeColumn() {
  if (!HasCells()) return;
  anchorCol_ = curCol_;
  blockAllRows_ = true;
  viewport()->update();
}

void GridWidget::SelectWholeRow() {
  if (!HasCells()) return;
  anchorRow_ = curRow_;
  blockAllCols_ = true;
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
  const int anchorCol = anchorCol_;
  const int anchorRow = anchorRow_;
  const bool allRows = blockAllRows_;
  const bool allCols = blockAllCols_;
  CloseEdit(Move::None, true);
  // The block stays selected, to be seen, copied or filled again.
  if (HasCells() && !editing_) {
    anchorCol_ = anchorCol;
    anchorRow_ = anchorRow;
    blockAllRows_ = allRows;
    blockAllCols_ = allCols;
    ClampCurrent();
    viewport()->update();
  }
}

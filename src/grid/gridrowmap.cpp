// Which rows the grid widget shows: every row, a chosen set, or rows added
// to it; the current cell and the anchor keep their grid rows.

#include <algorithm>
#include <vector>

#include "grid/gridwidget.h"

void GridWidget::ChangeRowMap(const std::function<void()>& change, int toGridRow) {
  if (editor_->IsOpen()) CloseEdit(Move::None, true);
  if (grid_ == nullptr) return;
  const bool hadCells = HasCells();
  const int curGridRow = CurrentRow();
  change();
  rowsMappedOf_ = grid_->RowCount();
  // On the same grid row where it is shown, else on the next row shown.
  const int viewRow = rows_.ToViewRow(toGridRow >= 0 ? toGridRow : curGridRow);
  sel_.current.viewRow = viewRow >= 0 ? viewRow : std::min(rows_.ViewRowsBefore(curGridRow), ViewRowCount() - 1);
  ClampCurrent();
  sel_.Collapse();
  UpdateScrollBars();
  if (HasCells()) ScrollToCell(sel_.current.col, sel_.current.viewRow);
  viewport()->update();
  emit rowMappingChanged();
  if (HasCells() && (!hadCells || CurrentRow() != curGridRow)) emit currentCellChanged(sel_.current.col, CurrentRow());
}

void GridWidget::ShowOnlyRows(std::vector<int32_t> gridRows) {
  ChangeRowMap([&] { rows_.SetRows(std::move(gridRows)); });
}

bool GridWidget::NarrowToRows(std::vector<int32_t> gridRows) {
  if (grid_ == nullptr) return false;
  gridRows = rows_.ShownAmong(std::move(gridRows));
  if (gridRows.empty()) return false;
  const int first = gridRows.front();
  ChangeRowMap([&] { rows_.SetRows(std::move(gridRows)); }, first);
  return true;
}

void GridWidget::ShowAllRows() {
  if (rows_.IsIdentity()) return;
  ChangeRowMap([&] { rows_.SetIdentity(grid_->RowCount()); });
}

void GridWidget::RevealRows(std::vector<int32_t> gridRows) {
  if (rows_.IsIdentity() || grid_ == nullptr) return;
  std::erase_if(gridRows, [this](int32_t row) { return row < 0 || row >= grid_->RowCount() || rows_.ToViewRow(row) >= 0; });
  if (gridRows.empty()) return;
  const bool hadCells = HasCells();
  const int curGridRow = CurrentRow();
  const int anchorGridRow = hadCells ? GridRowOf(sel_.anchor.viewRow) : 0;
  rows_.AddRows(std::move(gridRows));
  // Rows keep their order, so the rows of the current cell and the anchor
  // are still shown, one place further down for each row added above them.
  if (hadCells) {
    sel_.current.viewRow = rows_.ToViewRow(curGridRow);
    sel_.anchor.viewRow = rows_.ToViewRow(anchorGridRow);
  }
  ClampCurrent();
  UpdateScrollBars();
  if (editor_->IsOpen()) PlaceEditor();
  viewport()->update();
  emit rowMappingChanged();
}

#include "griddata/editing/grid_selection.h"

#include <algorithm>

namespace griddata {

ViewBlock GridSelection::Corners() const {
  return ViewBlock{std::min(current.col, anchor.col), std::min(current.viewRow, anchor.viewRow),
                   std::max(current.col, anchor.col), std::max(current.viewRow, anchor.viewRow)};
}

ViewBlock GridSelection::Block(int32_t colCount, int32_t viewRowCount) const {
  ViewBlock block = Corners();
  if (allRows) {
    block.top = 0;
    block.bottom = viewRowCount - 1;
  }
  if (allCols) {
    block.left = 0;
    block.right = colCount - 1;
  }
  return block;
}

void GridSelection::Collapse() {
  anchor = current;
  allRows = allCols = false;
}

void GridSelection::MoveTo(ViewCell cell, bool extend) {
  current = cell;
  if (!extend) Collapse();
}

void GridSelection::Clamp(int32_t colCount, int32_t viewRowCount) {
  const auto into = [&](ViewCell& cell) {
    cell.col = std::clamp(cell.col, 0, colCount - 1);
    cell.viewRow = std::clamp(cell.viewRow, 0, viewRowCount - 1);
  };
  into(current);
  into(anchor);
}

}  // namespace griddata

#include "griddata/editing/block_fill.h"

#include <algorithm>
#include <string>

namespace griddata {

void FillBlock(CellBatch& batch, const RowMap& rows, const ViewBlock& block, std::string_view text) {
  const StringGrid& grid = batch.Grid();
  const int32_t viewRows = rows.IsIdentity() ? grid.RowCount() : rows.ViewRowCount();
  const ViewBlock cut{std::max(block.left, 0), std::max(block.top, 0), std::min(block.right, grid.ColCount() - 1),
                      std::min(block.bottom, viewRows - 1)};
  if (cut.IsEmpty()) return;
  // A copy: `text` may be a view of a cell's text, which a write can move.
  const std::string fill(CutAtNul(text));
  const int64_t height = static_cast<int64_t>(cut.bottom) - cut.top + 1;
  for (int32_t viewRow = cut.top; viewRow <= cut.bottom; ++viewRow) {
    grid.TickProgress(viewRow - cut.top, height);
    const int32_t row = rows.ToGridRow(viewRow);
    for (int32_t col = cut.left; col <= cut.right; ++col) batch.Write(col, row, fill);
  }
}

}  // namespace griddata

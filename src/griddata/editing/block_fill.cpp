#include "griddata/editing/block_fill.h"

#include <algorithm>
#include <string>

namespace griddata {

std::vector<CellChange> FillBlock(StringGrid& grid, const RowMap& rows, const ViewBlock& block, std::string_view text,
                                  const std::function<void(const CellChange&)>& written) {
  std::vector<CellChange> changes;
  const int32_t viewRows = rows.IsIdentity() ? grid.RowCount() : rows.ViewRowCount();
  const ViewBlock cut{std::max(block.left, 0), std::max(block.top, 0), std::min(block.right, grid.ColCount() - 1),
                      std::min(block.bottom, viewRows - 1)};
  if (cut.IsEmpty()) return changes;
  // A copy: `text` may be a view of a cell's text, which a write can move.
  const std::string fill(CutAtNul(text));
  const int64_t height = static_cast<int64_t>(cut.bottom) - cut.top + 1;
  try {
    for (int32_t viewRow = cut.top; viewRow <= cut.bottom; ++viewRow) {
      grid.TickProgress(viewRow - cut.top, height);
      const int32_t row = rows.ToGridRow(viewRow);
      for (int32_t col = cut.left; col <= cut.right; ++col) {
        const std::string_view before = grid.CellText(col, row);
        if (before == fill) continue;
        changes.push_back(CellChange{col, row, std::string(before), std::string(fill)});
        grid.SetCells(col, row, fill);
        if (written) written(changes.back());
      }
    }
  } catch (...) {
    // Half a fill could not be undone as one step: take it back.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
      grid.SetCells(it->col, it->row, it->before);
      if (written) written(*it);
    }
    throw;
  }
  return changes;
}

}  // namespace griddata

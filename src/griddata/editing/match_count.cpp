#include "griddata/editing/match_count.h"

#include <algorithm>
#include <vector>

namespace griddata {

MatchCount CountMatchingCells(const StringGrid& grid, const RowMap& rows, const CellMatcher& matcher,
                              const ViewBlock& scope) {
  MatchCount count;
  const int32_t viewRows = rows.IsIdentity() ? grid.RowCount() : rows.ViewRowCount();
  const int32_t left = std::max(scope.left, 0);
  const int32_t right = std::min(scope.right, grid.ColCount() - 1);
  const int32_t top = std::max(scope.top, 0);
  const int32_t bottom = std::min(scope.bottom, viewRows - 1);
  if (left > right || top > bottom || !matcher.CanMatch()) return count;
  std::vector<bool> columnMatched(static_cast<size_t>(right - left + 1), false);
  const int64_t height = static_cast<int64_t>(bottom) - top + 1;
  for (int32_t viewRow = top; viewRow <= bottom; ++viewRow) {
    grid.TickProgress(viewRow - top, height);
    const int32_t row = rows.ToGridRow(viewRow);
    for (int32_t col = left; col <= right; ++col) {
      if (!matcher.Matches(grid.CellText(col, row))) continue;
      ++count.cells;
      columnMatched[static_cast<size_t>(col - left)] = true;
    }
  }
  count.columns = static_cast<int32_t>(std::count(columnMatched.begin(), columnMatched.end(), true));
  return count;
}

}  // namespace griddata

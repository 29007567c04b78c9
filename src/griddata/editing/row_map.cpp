#include "griddata/editing/row_map.h"

#include <algorithm>
#include <iterator>

namespace griddata {

void RowMap::SetIdentity(int32_t gridRows) {
  identity_ = true;
  identityRows_ = std::max(0, gridRows);
  rows_ = {};
}

void RowMap::SetRows(std::vector<int32_t> gridRows) {
  identity_ = false;
  identityRows_ = 0;
  rows_ = std::move(gridRows);
}

void RowMap::AddRows(std::vector<int32_t> gridRows) {
  if (identity_) return;
  std::sort(gridRows.begin(), gridRows.end());
  gridRows.erase(std::unique(gridRows.begin(), gridRows.end()), gridRows.end());
  std::vector<int32_t> merged;
  merged.reserve(rows_.size() + gridRows.size());
  std::set_union(rows_.begin(), rows_.end(), gridRows.begin(), gridRows.end(), std::back_inserter(merged));
  rows_ = std::move(merged);
}

int32_t RowMap::ToViewRow(int32_t gridRow) const {
  if (identity_) return gridRow >= 0 && gridRow < identityRows_ ? gridRow : -1;
  const auto it = std::lower_bound(rows_.begin(), rows_.end(), gridRow);
  return it != rows_.end() && *it == gridRow ? static_cast<int32_t>(it - rows_.begin()) : -1;
}

int32_t RowMap::ViewRowsBefore(int32_t gridRow) const {
  if (identity_) return std::clamp(gridRow, 0, identityRows_);
  return static_cast<int32_t>(std::lower_bound(rows_.begin(), rows_.end(), gridRow) - rows_.begin());
}

}  // namespace griddata

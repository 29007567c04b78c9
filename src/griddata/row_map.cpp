#include "griddata/row_map.h"

#include <algorithm>

namespace griddata {

void RowMap::SetIdentity(int32_t gridRows) {
  identity_ = true;
  gridRows_ = gridRows;
  rows_.clear();
}

void RowMap::SetRows(std::vector<int32_t> ascending) {
  identity_ = false;
  rows_ = std::move(ascending);
}

int32_t RowMap::ToViewRow(int32_t gridRow) const {
  if (identity_) return gridRow >= 0 && gridRow < gridRows_ ? gridRow : -1;
  const auto it = std::lower_bound(rows_.begin(), rows_.end(), gridRow);
  return it != rows_.end() && *it == gridRow ? static_cast<int32_t>(it - rows_.begin()) : -1;
}

}  // namespace griddata

#pragma once
// Which grid row each row of the view shows: every row in order (identity),
// or an ascending list of grid rows.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace griddata {

class RowMap {
 public:
  void SetIdentity(int32_t gridRows);
  void SetRows(std::vector<int32_t> ascending);
  bool IsIdentity() const { return identity_; }
  int32_t ViewRowCount() const { return identity_ ? gridRows_ : static_cast<int32_t>(rows_.size()); }
  int32_t ToGridRow(int32_t viewRow) const { return identity_ ? viewRow : rows_[static_cast<size_t>(viewRow)]; }
  // -1 if the grid row is not shown.
  int32_t ToViewRow(int32_t gridRow) const;

 private:
  bool identity_ = true;
  int32_t gridRows_ = 0;
  std::vector<int32_t> rows_;
};

}  // namespace griddata

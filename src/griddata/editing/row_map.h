#pragma once
// Which rows of the grid a view shows, and in which place: view row v shows
// grid row ToGridRow(v). Either every row, in order (the identity), or a
// chosen set of rows in increasing order, as a filter shows them. Shaped
// like a proxy model's mapToSource / mapFromSource.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace griddata {

class RowMap {
 public:
  // Every one of the grid's rows, view row v showing grid row v.
  void SetIdentity(int32_t gridRows);
  // Only these grid rows, which are in increasing order, each once.
  void SetRows(std::vector<int32_t> gridRows);
  // Adds grid rows to a chosen set, each in its place in the order; rows
  // already shown and an identity map are left as they are.
  void AddRows(std::vector<int32_t> gridRows);

  bool IsIdentity() const { return identity_; }
  int32_t ViewRowCount() const { return identity_ ? identityRows_ : static_cast<int32_t>(rows_.size()); }
  // The grid row a view row shows; viewRow lies in [0, ViewRowCount()).
  int32_t ToGridRow(int32_t viewRow) const {
    return identity_ ? viewRow : rows_[static_cast<size_t>(viewRow)];
  }
  // The view row showing a grid row, or -1 when it is not shown.
  int32_t ToViewRow(int32_t gridRow) const;
  // How many view rows show grid rows before gridRow: the view row that
  // gridRow has, or would have if it were shown.
  int32_t ViewRowsBefore(int32_t gridRow) const;

 private:
  bool identity_ = true;
  int32_t identityRows_ = 0;
  std::vector<int32_t> rows_;  // when not the identity
};

}  // namespace griddata

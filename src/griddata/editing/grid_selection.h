#pragma once
// The selection of a grid view as a plain value: the current cell, the anchor
// of the selected block, and whether the block spans every row or every
// column shown. All in view rows, so that the widget and the commands that
// work on the block (find over a block, the fill of a block) read one value.

#include <cstdint>

namespace griddata {

struct ViewCell {
  int32_t col = 0;
  int32_t viewRow = 0;
  bool operator==(const ViewCell&) const = default;
};

// A block of cells in view rows, corner to corner inclusive.
struct ViewBlock {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = -1;
  int32_t bottom = -1;
  bool IsEmpty() const { return left > right || top > bottom; }
  bool Contains(ViewCell cell) const {
    return cell.col >= left && cell.col <= right && cell.viewRow >= top && cell.viewRow <= bottom;
  }
  bool operator==(const ViewBlock&) const = default;
};

struct GridSelection {
  ViewCell current;
  ViewCell anchor;
  // The block spans every row shown (a whole column), every column (a whole
  // row), whatever the rows and columns of the current cell and the anchor.
  bool allRows = false;
  bool allCols = false;

  // The block between the current cell and the anchor, corner to corner.
  ViewBlock Corners() const;
  // The selected block in a view of `colCount` columns and `viewRowCount`
  // rows: the corners, stretched where it spans whole rows or columns.
  ViewBlock Block(int32_t colCount, int32_t viewRowCount) const;
  // The block becomes the current cell alone.
  void Collapse();
  // The current cell goes to `cell`; unless `extend`, the block becomes that
  // one cell, else the anchor stays and the block stretches to it.
  void MoveTo(ViewCell cell, bool extend);
  // The current cell and the anchor into a view of at least one column and
  // one row.
  void Clamp(int32_t colCount, int32_t viewRowCount);

  bool operator==(const GridSelection&) const = default;
};

}  // namespace griddata

#pragma once
// Where each loaded row's line starts in the file's bytes, in about four
// bytes a row at any file size: the low bits of every start, and the high
// bits once per block of rows. A block whose lines span more than the low
// bits reach (lines of a megabyte and more on average) keeps its starts
// whole instead.
//
// The rows with a line are always rows 0 to Rows() - 1: a load gives every
// row its line, and a shrink of the grid drops the lines from the end.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "griddata/storage/huge_page_allocator.h"

namespace griddata {

class LineIndex {
 public:
  static constexpr int32_t kBlockRows = 4096;

  // lowBits below 32 only for tests, which reach the block boundaries and the
  // whole-start blocks with small texts.
  explicit LineIndex(int lowBits = 32);

  // Room for `rows` starts, each then set once by SetStart, from any thread
  // (distinct rows never share an element), and Finish called after all.
  void Prepare(int32_t rows);
  void SetStart(int32_t row, uint64_t offset) {
    const auto r = static_cast<size_t>(row);
    low_[r] = static_cast<uint32_t>(offset & lowMask_);
    if (r % kBlockRows == 0) high_[r / kBlockRows] = offset >> lowBits_;
  }
  // Finds the blocks that the low bits cannot tell apart; `text` holds the
  // lines that the starts point into.
  void Finish(std::string_view text);

  int32_t Rows() const { return rows_; }
  uint64_t Start(int32_t row) const;
  // Keeps the first `rows` lines only.
  void Truncate(int32_t rows);
  void Clear();

 private:
  uint64_t FromParts(size_t row) const;

  int lowBits_;
  uint64_t lowMask_;
  int32_t rows_ = 0;
  std::vector<uint32_t, HugePageAllocator<uint32_t>> low_;
  std::vector<uint64_t> high_;  // one a block: the high bits of its first row's start
  std::unordered_map<size_t, std::vector<uint64_t>> wholeStarts_;  // by block
};

}  // namespace griddata

#include "griddata/format/save_text.h"

#include <algorithm>
#include <memory>
#include <string>

#include "griddata/format/file_format.h"
#include "griddata/format/line_chunks.h"
#include "griddata/format/row_line_output.h"

namespace griddata {

GridSaveText::GridSaveText(const StringGrid& grid, int threads)
    : grid_(grid), cells_(static_cast<size_t>(grid.ColCount())) {
  // Pieces of rows summed apart and added up: the size does not depend on
  // how the rows are shared out.
  constexpr int64_t kPieceRows = 1 << 18;
  const int64_t rows = grid_.RowCount();
  const auto pieces = static_cast<size_t>((rows + kPieceRows - 1) / kPieceRows);
  std::vector<uint64_t> sizes(pieces, 0);
  RunJobs(std::max(1, std::min(threads, static_cast<int>(pieces))), pieces, [&](int worker, size_t piece) {
    std::vector<std::string_view> cells(static_cast<size_t>(grid_.ColCount()));
    const auto first = static_cast<int32_t>(static_cast<int64_t>(piece) * kPieceRows);
    const auto end = static_cast<int32_t>(std::min(rows, static_cast<int64_t>(first) + kPieceRows));
    uint64_t size = 0;
    for (int32_t row = first; row < end; ++row) {
      if (worker == 0) grid_.TickProgress(row);
      grid_.RowTexts(row, cells);
      size += RowLineSize(cells) + 2;
    }
    sizes[piece] = size;
  });
  for (const uint64_t size : sizes) size_ += size;
  // A small text needs no more buffer than itself.
  bufferSize_ = static_cast<size_t>(std::clamp<uint64_t>(size_, 4096, kBufferSize));
  buffer_ = std::make_unique_for_overwrite<char[]>(bufferSize_);
}

bool GridSaveText::WriteTo(const Sink& sink) const {
  RowLineOutput out(buffer_.get(), bufferSize_, sink);
  for (int32_t row = 0; row < grid_.RowCount(); ++row) {
    grid_.TickProgress(row);
    grid_.RowTexts(row, cells_);
    if (!out.Add(cells_)) return false;
  }
  return out.Flush();
}

}  // namespace griddata

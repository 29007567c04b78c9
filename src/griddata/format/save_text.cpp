#include "griddata/format/save_text.h"

#include <algorithm>
#include <memory>
#include <string>

#include "griddata/format/file_format.h"
#include "griddata/format/line_chunks.h"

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
}

size_t GridSaveText::MostRowLineSize(const std::vector<std::string_view>& cells) {
  size_t size = cells.size() + 4;  // commas, CR LF, and the two quotes of an empty single cell
  for (const std::string_view text : cells) size += 2 * text.size() + 2;
  return size;
}

const std::vector<std::string_view>& GridSaveText::RowCells(int32_t row) const {
  grid_.RowTexts(row, cells_);
  return cells_;
}

bool GridSaveText::WriteTo(const Sink& sink) const {
  const auto buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
  size_t used = 0;
  auto flush = [&] {
    const bool ok = used == 0 || sink(std::string_view(buffer.get(), used));
    used = 0;
    return ok;
  };
  for (int32_t row = 0; row < grid_.RowCount(); ++row) {
    grid_.TickProgress(row);
    const std::vector<std::string_view>& cells = RowCells(row);
    // Most rows are written straight into the buffer, measured only by what
    // they could take at the most.
    const size_t room = MostRowLineSize(cells);
    if (room > kBufferSize - used && !flush()) return false;
    if (room <= kBufferSize) {
      char* out = WriteRowLine(buffer.get() + used, cells);
      *out++ = '\r';
      *out++ = '\n';
      used = static_cast<size_t>(out - buffer.get());
    } else {
      const size_t lineSize = RowLineSize(cells) + 2;
      // A row longer than the buffer goes on its own, in one piece of its size.
      std::string line;
      line.reserve(lineSize);
      AppendRowLine(line, cells);
      line += "\r\n";
      if (!sink(line)) return false;
    }
  }
  return flush();
}

}  // namespace griddata

#include "griddata/save_text.h"

#include <memory>
#include <string>

#include "griddata/file_format.h"

namespace griddata {

GridSaveText::GridSaveText(const StringGrid& grid)
    : grid_(grid), cells_(static_cast<size_t>(grid.ColCount())) {
  for (int32_t row = 0; row < grid_.RowCount(); ++row) {
    grid_.TickProgress(row);
    size_ += RowLineSize(RowCells(row)) + 2;
  }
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
    const size_t lineSize = RowLineSize(cells) + 2;
    if (lineSize > kBufferSize - used && !flush()) return false;
    if (lineSize <= kBufferSize) {
      char* out = WriteRowLine(buffer.get() + used, cells);
      *out++ = '\r';
      *out++ = '\n';
      used += lineSize;
    } else {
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

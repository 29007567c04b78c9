#include "griddata/format/row_line_output.h"

#include <algorithm>
#include <cstring>

#include "griddata/format/file_format.h"

namespace griddata {

size_t RowLineOutput::MostRowLineSize(std::span<const std::string_view> cells) {
  size_t size = cells.size() + 4;  // commas, CR LF, and the two quotes of an empty single cell
  for (const std::string_view text : cells) size += 2 * text.size() + 2;
  return size;
}

bool RowLineOutput::Flush() {
  if (used_ == 0) return true;
  const size_t held = used_;
  used_ = 0;
  return handoff_(std::string_view(buffer_, held));
}

bool RowLineOutput::Add(std::span<const std::string_view> cells) {
  const size_t room = MostRowLineSize(cells);
  if (room > capacity_ - used_) {
    if (!Flush()) return false;
    if (room > capacity_) return AddInParts(cells);
  }
  char* out = WriteRowLine(buffer_ + used_, cells);
  *out++ = '\r';
  *out++ = '\n';
  used_ = static_cast<size_t>(out - buffer_);
  return true;
}

bool RowLineOutput::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t n = std::min(bytes.size(), capacity_ - used_);
    std::memcpy(buffer_ + used_, bytes.data(), n);
    used_ += n;
    bytes.remove_prefix(n);
    if (used_ == capacity_ && !Flush()) return false;
  }
  return true;
}

// The bytes WriteRowLine writes, in the same order.
bool RowLineOutput::AddInParts(std::span<const std::string_view> cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0 && !Put(std::string_view(&kFieldSep, 1))) return false;
    std::string_view text = cells[i];
    if (!NeedsQuoting(text)) {
      if (!Put(text)) return false;
      continue;
    }
    if (!Put("\"")) return false;
    // Each quote in the text is doubled: the text up to and with it, then
    // the quote once more.
    for (size_t quote; (quote = text.find('"')) != std::string_view::npos; text.remove_prefix(quote + 1)) {
      if (!Put(text.substr(0, quote + 1)) || !Put("\"")) return false;
    }
    if (!Put(text) || !Put("\"")) return false;
  }
  if (cells.size() == 1 && cells[0].empty() && !Put("\"\"")) return false;
  return Put("\r\n");
}

}  // namespace griddata

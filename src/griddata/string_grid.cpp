#include "griddata/string_grid.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "griddata/file_format.h"
#include "griddata/grid_error.h"
#include "griddata/width_meter.h"

namespace griddata {

std::string_view CutAtNul(std::string_view text) {
  const void* nul = text.empty() ? nullptr : std::memchr(text.data(), '\0', text.size());
  return nul ? text.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - text.data())) : text;
}

StringGrid::StringGrid(int32_t colCount, int32_t rowCount) { Resize(colCount, rowCount); }

void StringGrid::CheckRange(int32_t col, int32_t row) const {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) ThrowOutOfRange(col, row);
}

std::string_view StringGrid::TextAt(int32_t col, int32_t row) const {
  if (IsRowWide(row)) return wideRows_.at(row)[static_cast<size_t>(col)].text;
  const CellRef& ref = Ref(col, row);
  if (ref.length == kEdited) return editedTexts_.find(EditedKey(col, row))->second;
  // An empty text may have no bytes behind its row at all.
  if (ref.length == kUnwritten || ref.length == 0) return {};
  return std::string_view(RowBase(row) + ref.start, ref.length);
}

bool StringGrid::WrittenAt(int32_t col, int32_t row) const {
  if (IsRowWide(row)) return wideRows_.at(row)[static_cast<size_t>(col)].written;
  return Ref(col, row).length != kUnwritten;
}

void StringGrid::ReadRow(int32_t row, std::vector<std::string_view>& texts, std::vector<bool>& written) const {
  for (int32_t c = 0; c < colCount_; ++c) {
    texts[static_cast<size_t>(c)] = TextAt(c, row);
    written[static_cast<size_t>(c)] = WrittenAt(c, row);
  }
}

bool StringGrid::IsWritten(int32_t col, int32_t row) const {
  CheckRange(col, row);
  return WrittenAt(col, row);
}

std::string StringGrid::Cells(int32_t col, int32_t row) const {
  CheckRange(col, row);
  return std::string(TextAt(col, row));
}

std::string_view StringGrid::CellText(int32_t col, int32_t row) const {
  CheckRange(col, row);
  return TextAt(col, row);
}

void StringGrid::SetCells(int32_t col, int32_t row, std::string_view text) { WriteCell(col, row, text, true); }

void StringGrid::StoreEditorText(int32_t col, int32_t row, std::string_view text) {
  WriteCell(col, row, text, false);
}

void StringGrid::WriteCell(int32_t col, int32_t row, std::string_view text, bool reloadEditor) {
  CheckRange(col, row);
  const bool wasWritten = WrittenAt(col, row);
  if (!wasWritten && text.empty()) return;
  const std::string_view stored = CutAtNul(text);
  // Rewriting the same text changes nothing in store; the editor reload and
  // the repaint still follow, as for any write.
  if (!wasWritten || TextAt(col, row) != stored) {
    if (IsRowWide(row)) {
      WideCell& cell = wideRows_.at(row)[static_cast<size_t>(col)];
      cell.text.assign(stored);
      cell.written = true;
    } else {
      StoreEditedText(col, row, stored);
    }
  }
  if (view_ == nullptr) return;
  if (reloadEditor && view_->EditorIsOpenOn(col, row)) view_->ReloadEditor();
  view_->RepaintCell(col, row);
}

void StringGrid::StoreEditedText(int32_t col, int32_t row, std::string_view text) {
  CellRef& ref = Ref(col, row);
  if (text.empty()) {
    // An emptied cell needs no bytes at all.
    if (ref.length == kEdited) editedTexts_.erase(EditedKey(col, row));
    ref = CellRef{0, 0};
    return;
  }
  std::string& slot = editedTexts_[EditedKey(col, row)];
  // The slot keeps its buffer for the next keystroke, unless the text has
  // shrunk so far that most of the buffer would lie idle.
  if (slot.capacity() > 4 * text.size() + 64) {
    std::string(text).swap(slot);
  } else {
    slot.assign(text);
  }
  ref = CellRef{0, kEdited};
}

void StringGrid::DropEditedText(int32_t col, int32_t row) {
  if (Ref(col, row).length == kEdited) editedTexts_.erase(EditedKey(col, row));
}

void StringGrid::ReportProgress(int64_t row, int64_t rowCount) const {
  if (progress_ == nullptr) return;
  const double passDone = rowCount > 0 ? std::clamp(static_cast<double>(row) / static_cast<double>(rowCount), 0.0, 1.0) : 0.0;
  progress_->StillBusy(row, rowCount, shareFirst_ + shareSize_ * passDone);
}

void StringGrid::SetRowBase(int32_t row, const char* base) {
  uint32_t& at = rowAt_[static_cast<size_t>(row)];
  const bool wasOwn = at == kOwnRow;
  if (base == nullptr || (fileBase_ != nullptr && base >= fileBase_ && base - fileBase_ <= kMaxFileOffset &&
                          base < fileBase_ + arena_.AdoptedSize())) {
    at = base == nullptr ? 0 : static_cast<uint32_t>(base - fileBase_);
    if (wasOwn) ownRowBase_.erase(row);
  } else {
    at = kOwnRow;
    ownRowBase_[row] = base;
  }
}

void StringGrid::RepaintRows(int32_t col, int32_t first, int32_t last) {
  if (view_ == nullptr) return;
  for (int32_t row = first; row <= last; ++row) {
    if (view_->EditorIsOpenOn(col, row)) {
      if (WrittenAt(col, row)) view_->ReloadEditor();
      break;
    }
  }
  view_->RepaintAll();
}

void StringGrid::StoreRow(int32_t row, const std::vector<std::string_view>& texts, const std::vector<bool>& written,
                          TextArena& arena) {
  size_t total = 0;
  for (std::string_view t : texts) total += t.size();
  if (total > kMaxRowSpan) {
    WideRow wide(texts.size());
    for (size_t c = 0; c < texts.size(); ++c) wide[c] = WideCell{std::string(texts[c]), written[c]};
    for (int32_t c = 0; c < colCount_; ++c) {
      DropEditedText(c, row);
      Ref(c, row) = CellRef{0, kUnwritten};
    }
    wideRows_[row] = std::move(wide);
    if (rowAt_[static_cast<size_t>(row)] == kOwnRow) ownRowBase_.erase(row);
    rowAt_[static_cast<size_t>(row)] = kWideRow;
    return;
  }
  char* base = arena.Allocate(total);
  size_t offset = 0;
  for (size_t c = 0; c < texts.size(); ++c) {
    if (!texts[c].empty()) std::memcpy(base + offset, texts[c].data(), texts[c].size());
    DropEditedText(static_cast<int32_t>(c), row);
    Ref(static_cast<int32_t>(c), row) = written[c] ? CellRef{static_cast<uint16_t>(offset), static_cast<uint16_t>(texts[c].size())}
                                                   : CellRef{0, kUnwritten};
    offset += texts[c].size();
  }
  const bool wasWide = IsRowWide(row);
  SetRowBase(row, total == 0 ? nullptr : base);
  if (wasWide) wideRows_.erase(row);
}

std::vector<std::string> StringGrid::Rows(int32_t row) const {
  if (row < 0 || row >= rowCount_) ThrowOutOfRange(0, row);
  std::vector<std::string> texts;
  texts.reserve(static_cast<size_t>(colCount_));
  for (int32_t c = 0; c < colCount_; ++c) texts.emplace_back(TextAt(c, row));
  return texts;
}

void StringGrid::Resize(int32_t cols, int32_t rows) {
  const CellRef unwritten{0, kUnwritten};
  const size_t need = static_cast<size_t>(rows) * static_cast<size_t>(cols);
  // Whatever may fail for want of memory comes first, while nothing has changed.
  rowAt_.reserve(static_cast<size_t>(rows));
  colWidths_.reserve(static_cast<size_t>(cols));
  if (cols == colCount_) {
    cells_.resize(need, unwritten);
  } else {
    if (need > cells_.capacity()) {
      std::vector<CellRef, HugePageAllocator<CellRef>> bigger;
      bigger.reserve(need);
      bigger.assign(cells_.begin(), cells_.end());
      cells_.swap(bigger);
    }
    RelayOutCells(cols, rows);
    for (auto& [r, wide] : wideRows_) wide.resize(static_cast<size_t>(cols));
  }
  rowAt_.resize(static_cast<size_t>(rows), 0);
  std::erase_if(wideRows_, [rows](const auto& entry) { return entry.first >= rows; });
  std::erase_if(ownRowBase_, [rows](const auto& entry) { return entry.first >= rows; });
  std::erase_if(editedTexts_, [cols, rows](const auto& entry) {
    return static_cast<int64_t>(entry.first >> 32) >= rows || static_cast<int64_t>(entry.first & 0xFFFFFFFFu) >= cols;
  });
  colWidths_.resize(static_cast<size_t>(cols), DefaultColWidth);
  colCount_ = cols;
  rowCount_ = rows;
}

void StringGrid::RelayOutCells(int32_t cols, int32_t rows) {
  const CellRef unwritten{0, kUnwritten};
  const auto oldCols = static_cast<size_t>(colCount_);
  const auto newCols = static_cast<size_t>(cols);
  const auto keepCols = std::min(oldCols, newCols);
  const auto keepRows = static_cast<size_t>(std::min(rows, rowCount_));
  const size_t need = static_cast<size_t>(rows) * newCols;
  // Rows move towards the front when they narrow and towards the back when
  // they widen; walking in that direction never overwrites a row not yet moved.
  cells_.resize(std::max(cells_.size(), need), unwritten);  // within the capacity
  CellRef* const cells = cells_.data();
  if (newCols < oldCols) {
    for (size_t r = 0; r < keepRows; ++r) std::memmove(cells + r * newCols, cells + r * oldCols, keepCols * sizeof(CellRef));
  } else {
    for (size_t r = keepRows; r-- > 0;) {
      std::memmove(cells + r * newCols, cells + r * oldCols, keepCols * sizeof(CellRef));
      std::fill(cells + r * newCols + keepCols, cells + (r + 1) * newCols, unwritten);
    }
  }
  std::fill(cells + keepRows * newCols, cells + need, unwritten);
  cells_.resize(need);
}

void StringGrid::Clear() {
  sizeRemembered_ = true;
  rememberedCols_ = colCount_;
  rememberedRows_ = rowCount_;
  wideRows_.clear();
  ownRowBase_.clear();
  editedTexts_.clear();
  Resize(0, 0);
  arena_.Clear();
  fileBase_ = nullptr;
}

void StringGrid::SetRowCount(int32_t n) {
  if (n == rowCount_) return;
  if (n <= 0) {
    Clear();
  } else if (rowCount_ == 0 && colCount_ == 0) {
    Resize(sizeRemembered_ && rememberedCols_ > 0 ? rememberedCols_ : 1, n);
  } else {
    Resize(colCount_, n);
  }
  if (view_) view_->RepaintAll();
}

void StringGrid::SetColCount(int32_t n) {
  if (n == colCount_) return;
  if (n <= 0) {
    Clear();
  } else {
    if (rowCount_ == 0 && colCount_ == 0) {
      Resize(n, sizeRemembered_ && rememberedRows_ > 0 ? rememberedRows_ : 1);
    } else {
      Resize(n, rowCount_);
    }
    sizeRemembered_ = false;
  }
  if (view_) view_->RepaintAll();
}

int32_t StringGrid::ColWidths(int32_t col) const {
  if (col < 0 || col >= colCount_) ThrowOutOfRange(col, 0);
  return colWidths_[static_cast<size_t>(col)];
}

void StringGrid::AutoSizeColumns() {
  // The widest text of every column, found in one pass over the rows: the
  // texts of a row lie side by side, so the rows are walked once, not once
  // per column. Measuring has no effect of its own, so the order does not
  // matter.
  const WidthMeter meter(measure_, colCount_);
  std::vector<WidthMeter::Part> parts(1, meter.NewPart());
  for (int32_t r = 0; r < rowCount_ && measure_ != nullptr; ++r) {
    TickProgress(r);
    for (int32_t c = 0; c < colCount_; ++c) meter.Add(parts[0], c, TextAt(c, r));
  }
  ApplyColumnWidths(meter.Finish(parts));
}

void StringGrid::ApplyColumnWidths(const std::vector<int64_t>& widestOf) {
  for (int32_t c = 0; c < colCount_; ++c) {
    const int64_t widest = widestOf[static_cast<size_t>(c)];
    const int32_t newWidth = widest <= 0 ? DefaultColWidth : static_cast<int32_t>(std::min<int64_t>(widest + 8, kMaxColWidth));
    if (newWidth != colWidths_[static_cast<size_t>(c)]) {
      colWidths_[static_cast<size_t>(c)] = newWidth;
      if (view_) view_->RepaintFromColumn(c);
    }
  }
}

}  // namespace griddata

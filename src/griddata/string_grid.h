#pragma once
// The cell grid: ColCount columns by RowCount rows of text cells addressed
// (column, row), with the count rules, the written/unwritten distinction,
// column widths and the repaint requests a view relies on.
//
// Storage is built for files of millions of lines: a row's texts live side by
// side in a TextArena (for a loaded row, right in the file's own bytes) and a
// cell is a 4-byte reference into its row. A row whose texts do not fit those
// references is held as separate strings instead. A text written after the
// load goes to a store of edited texts, one string per cell that is reused by
// the next write, so that typing into a long row never copies the row and the
// memory of an edited cell is its text's, however often it is rewritten.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "griddata/huge_page_allocator.h"
#include "griddata/interfaces.h"
#include "griddata/text_arena.h"

namespace griddata {

class StringGrid {
 public:
  static constexpr int32_t DefaultColWidth = 128;

  StringGrid(int32_t colCount, int32_t rowCount);
  StringGrid(const StringGrid&) = delete;
  StringGrid& operator=(const StringGrid&) = delete;

  void SetView(IGridView* view) { view_ = view; }
  void SetTextMeasure(ITextMeasure* measure) { measure_ = measure; }
  void SetProgress(IProgress* progress) { progress_ = progress; }
  // For passes over many rows: tells the progress sink once every 65,536 rows.
  void TickProgress(int64_t row) const {
    if (progress_ != nullptr && (row & 0xFFFF) == 0xFFFF) progress_->StillBusy();
  }

  int32_t RowCount() const { return rowCount_; }
  int32_t ColCount() const { return colCount_; }
  void SetRowCount(int32_t n);
  void SetColCount(int32_t n);

  // Fail with the out-of-range error outside the grid.
  std::string Cells(int32_t col, int32_t row) const;
  void SetCells(int32_t col, int32_t row, std::string_view text);
  // The read without a copy; valid until the next change of the grid.
  std::string_view CellText(int32_t col, int32_t row) const;
  // The grid's own store of the text typed into its editor: as SetCells, but
  // the open editor is not reloaded.
  void StoreEditorText(int32_t col, int32_t row, std::string_view text);
  bool IsWritten(int32_t col, int32_t row) const;
  // What writing the unchanged texts of rows first to last of one column back
  // would ask of the view: the open editor reloaded if it lies on a written
  // cell of them, and (one request for all) a repaint of the whole grid.
  void RepaintRows(int32_t col, int32_t first, int32_t last);

  std::vector<std::string> Rows(int32_t row) const;

  // Fails with the out-of-range error (as row 0) outside the columns.
  int32_t ColWidths(int32_t col) const;
  void AutoSizeColumns();

  // Writes line i of `bytes` into row i, for every line, as splitting each
  // line with trimming and writing its fields would. The caller has made the
  // grid as long as the text has lines and wide enough for every line's
  // fields. The grid keeps the bytes, so loaded texts are not copied; it asks
  // for one repaint of the whole grid in place of one per cell.
  void FillFromLines(ByteBuffer&& bytes);

 private:
  struct CellRef {
    uint16_t start;  // offset from the row's base
    uint16_t length;
  };
  static constexpr uint16_t kUnwritten = 0xFFFF;  // in CellRef::length
  static constexpr uint16_t kEdited = 0xFFFE;     // in CellRef::length: the text is in editedTexts_
  static constexpr size_t kMaxRowSpan = 0xFFFD;
  struct WideCell {
    std::string text;
    bool written = false;
  };
  using WideRow = std::vector<WideCell>;

  void CheckRange(int32_t col, int32_t row) const;
  void WriteCell(int32_t col, int32_t row, std::string_view text, bool reloadEditor);
  std::string_view TextAt(int32_t col, int32_t row) const;
  bool WrittenAt(int32_t col, int32_t row) const;
  // The row's texts and written flags, one per column.
  void ReadRow(int32_t row, std::vector<std::string_view>& texts, std::vector<bool>& written) const;
  bool IsRowWide(int32_t row) const { return rowBase_[static_cast<size_t>(row)] == &kWideRowTag; }
  CellRef& Ref(int32_t col, int32_t row) {
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(colCount_) + static_cast<size_t>(col)];
  }
  const CellRef& Ref(int32_t col, int32_t row) const {
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(colCount_) + static_cast<size_t>(col)];
  }
  // A text written after the load: into the cell's slot of editedTexts_, or
  // no bytes at all for an empty one.
  void StoreEditedText(int32_t col, int32_t row, std::string_view text);
  // Frees the cell's slot, if it has one, before its reference is replaced.
  void DropEditedText(int32_t col, int32_t row);
  // Lays the row out again with `texts` (one per column, nullptr-free views)
  // and written flags, copying the bytes into `arena`.
  void StoreRow(int32_t row, const std::vector<std::string_view>& texts, const std::vector<bool>& written,
                TextArena& arena);
  void Clear();
  void Resize(int32_t cols, int32_t rows);
  static uint64_t EditedKey(int32_t col, int32_t row) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32) | static_cast<uint32_t>(col);
  }

  static const char kWideRowTag;

  IGridView* view_ = nullptr;
  ITextMeasure* measure_ = nullptr;
  IProgress* progress_ = nullptr;
  int32_t colCount_ = 0;
  int32_t rowCount_ = 0;
  bool sizeRemembered_ = false;
  int32_t rememberedCols_ = 0;
  int32_t rememberedRows_ = 0;
  std::vector<const char*, HugePageAllocator<const char*>> rowBase_;
  std::vector<CellRef, HugePageAllocator<CellRef>> cells_;
  std::unordered_map<int32_t, WideRow> wideRows_;
  std::unordered_map<uint64_t, std::string> editedTexts_;
  std::vector<int32_t> colWidths_;
  TextArena arena_;
};

}  // namespace griddata

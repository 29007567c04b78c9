#pragma once
// The cell grid: ColCount columns by RowCount rows of text cells addressed
// (column, row), with the count rules, the written/unwritten distinction,
// column widths and the repaint requests a view relies on.
//
// Storage is built for files of millions of lines: a row's texts live side by
// side in a TextArena (for a loaded row, right in the file's own bytes, found
// by a 4-byte offset) and a cell is a 4-byte reference into its row. A row
// whose texts do not fit those references is held as separate strings
// instead. A text written after the load goes to a store of edited texts, one
// string per cell that is reused by the next write, so that typing into a
// long row never copies the row and the memory of an edited cell is its
// text's, however often it is rewritten.

#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "griddata/huge_page_allocator.h"
#include "griddata/interfaces.h"
#include "griddata/line_chunks.h"
#include "griddata/text_arena.h"

namespace griddata {

// A stored text ends before its first NUL byte.
std::string_view CutAtNul(std::string_view text);

class StringGrid {
 public:
  static constexpr int32_t DefaultColWidth = 128;
  // The widest a column gets from AutoSizeColumns: far beyond any screen, and
  // small enough that a view adding a column's left edge and width stays
  // inside 32 bits.
  static constexpr int32_t kMaxColWidth = INT32_MAX / 2;

  StringGrid(int32_t colCount, int32_t rowCount);
  StringGrid(const StringGrid&) = delete;
  StringGrid& operator=(const StringGrid&) = delete;

  void SetView(IGridView* view) { view_ = view; }
  void SetTextMeasure(ITextMeasure* measure) { measure_ = measure; }
  void SetProgress(IProgress* progress) { progress_ = progress; }
  // For passes over many rows: tells the progress sink once every 65,536
  // rows, as row `row` of `rowCount` (0: not known yet), by default of this
  // grid's rows.
  void TickProgress(int64_t row, int64_t rowCount) const {
    if ((row & 0xFFFF) == 0xFFFF) ReportProgress(row, rowCount);
  }
  void TickProgress(int64_t row) const { TickProgress(row, rowCount_); }
  // Tells the progress sink now.
  void ReportProgress(int64_t row, int64_t rowCount) const;
  // For a command of several passes: the part of its progress that the
  // passes from now on fill, from `first` to `first + size` of the whole (0 to
  // 1, the whole, when none is set).
  void SetProgressShare(double first, double size) {
    shareFirst_ = first;
    shareSize_ = size;
  }
  ITextMeasure* TextMeasure() const { return measure_; }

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
  // For tests: whether the cell has ever held a non-empty text.
  bool IsWritten(int32_t col, int32_t row) const;
  // What writing the unchanged texts of rows first to last of one column back
  // would ask of the view: the open editor reloaded if it lies on a written
  // cell of them, and (one request for all) a repaint of the whole grid.
  void RepaintRows(int32_t col, int32_t first, int32_t last);

  std::vector<std::string> Rows(int32_t row) const;

  // Fails with the out-of-range error (as row 0) outside the columns.
  int32_t ColWidths(int32_t col) const;
  void AutoSizeColumns();
  // The tail of AutoSizeColumns: each column's width from the widest of its
  // texts (DefaultColWidth for none), with the repaints of the columns that
  // change.
  void ApplyColumnWidths(const std::vector<int64_t>& widestOf);

  // Told of each row that a load's filling pass fills: its texts as the fill
  // leaves them, one per column, on whichever thread fills the row (`worker`
  // 0 is the calling thread). The texts live until InstallFill.
  class FillObserver {
   public:
    virtual ~FillObserver() = default;
    // Once, on the calling thread, before any row is filled.
    virtual void RowCountKnown(int32_t rows) = 0;
    virtual void RowFilled(int worker, int32_t row, std::span<const std::string_view> texts) = 0;
  };
  struct PreparedFill;
  // The count check, the resize and the fill of a load, worked out on
  // `threads` threads without changing the grid: the same as checking every
  // line's field count, then SetRowCount(lines), SetColCount(cols) and
  // FillFromLines. `chunks` cut the text that `text` holds, and are at least
  // one line. Fails with the out-of-range error, Col = cols and Row = the
  // first line with more fields, and the grid untouched.
  PreparedFill PrepareFill(TextArena&& text, const std::vector<LineChunk>& chunks, int32_t cols, int threads,
                           FillObserver* observer) const;
  // Makes a prepared fill the grid's content, with the repaints that the
  // count changes and the fill ask for. The view's RepaintAll is told the
  // final counts.
  void InstallFill(PreparedFill&& fill);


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
  bool IsRowWide(int32_t row) const { return rowAt_[static_cast<size_t>(row)] == kWideRow; }
  // Where a row's texts start. A loaded row's start is kept as a 32-bit
  // offset into the file's bytes; other rows are tagged.
  static constexpr uint32_t kWideRow = 0xFFFFFFFF;  // texts in wideRows_
  static constexpr uint32_t kOwnRow = 0xFFFFFFFE;   // texts at ownRowBase_[row]
  static constexpr uint32_t kMaxFileOffset = 0xFFFFFFFD;
  const char* RowBase(int32_t row) const {
    const uint32_t at = rowAt_[static_cast<size_t>(row)];
    return at == kOwnRow ? ownRowBase_.at(row) : fileBase_ + at;
  }
  // Any base; a null base is for a row without text bytes.
  void SetRowBase(int32_t row, const char* base);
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
  // Moves every kept row to its place at the new column count, inside the
  // capacity cells_ already has; new cells are unwritten.
  void RelayOutCells(int32_t cols, int32_t rows);
  static uint64_t EditedKey(int32_t col, int32_t row) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32) | static_cast<uint32_t>(col);
  }

  IGridView* view_ = nullptr;
  ITextMeasure* measure_ = nullptr;
  IProgress* progress_ = nullptr;
  double shareFirst_ = 0;
  double shareSize_ = 1;
  int32_t colCount_ = 0;
  int32_t rowCount_ = 0;
  bool sizeRemembered_ = false;
  int32_t rememberedCols_ = 0;
  int32_t rememberedRows_ = 0;
  std::vector<uint32_t, HugePageAllocator<uint32_t>> rowAt_;
  std::unordered_map<int32_t, const char*> ownRowBase_;
  const char* fileBase_ = nullptr;  // the loaded file's bytes, in arena_
  std::vector<CellRef, HugePageAllocator<CellRef>> cells_;
  std::unordered_map<int32_t, WideRow> wideRows_;
  std::unordered_map<uint64_t, std::string> editedTexts_;
  std::vector<int32_t> colWidths_;
  TextArena arena_;
};

struct StringGrid::PreparedFill {
  // A row that is not the plain fields of its line (a line too long for the
  // cell references, or a row keeping texts the line does not reach): its
  // texts, stored by InstallFill.
  struct OwnRow {
    int32_t row;
    std::vector<std::string> texts;
    std::vector<bool> written;
  };
  int32_t cols = 0;
  int32_t rows = 0;
  TextArena text;
  const char* fileBase = nullptr;
  std::vector<uint32_t, HugePageAllocator<uint32_t>> rowAt;
  std::vector<CellRef, HugePageAllocator<CellRef>> cells;
  std::vector<OwnRow> ownRows;
};

}  // namespace griddata

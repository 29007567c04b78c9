// The filling pass of a load on several threads: each thread fills the rows
// of whole chunks of lines into fresh arrays, which replace the grid's own
// once every line has been found good.

#include <algorithm>
#include <atomic>
#include <limits>

#include "griddata/file_format.h"
#include "griddata/grid_error.h"
#include "griddata/string_grid.h"

namespace griddata {

namespace {

// Rows between two reports of how far the fill has come.
constexpr int32_t kRowsPerReport = 0x10000;

void LowerTo(std::atomic<int64_t>& value, int64_t candidate) {
  int64_t seen = value.load();
  while (candidate < seen && !value.compare_exchange_weak(seen, candidate)) {
  }
}

}  // namespace

StringGrid::PreparedFill StringGrid::PrepareFill(TextArena&& text, const std::vector<LineChunk>& chunks, int32_t cols,
                                                 int threads, FillObserver* observer) const {
  PreparedFill fill;
  fill.cols = cols;
  fill.rows = chunks.empty() ? 0 : static_cast<int32_t>(chunks.back().firstLine + chunks.back().lines);
  fill.text = std::move(text);
  fill.fileBase = chunks.empty() ? nullptr : chunks.front().bytes.data();
  const auto rows = static_cast<size_t>(fill.rows);
  // Every element is written by the thread that fills its row.
  fill.rowAt.resize(rows);
  fill.cells.resize(rows * static_cast<size_t>(cols));
  if (observer != nullptr) observer->RowCountKnown(fill.rows);

  std::atomic<int64_t> firstBadLine{std::numeric_limits<int64_t>::max()};
  std::atomic<int64_t> rowsDone{0};
  std::vector<std::vector<PreparedFill::OwnRow>> ownRows(static_cast<size_t>(std::max(threads, 1)));

  RunJobs(threads, chunks.size(), [&](int worker, size_t job) {
    const LineChunk& chunk = chunks[job];
    LineCursor cursor(chunk.bytes);
    LineFields fields;
    std::vector<std::string_view> texts(static_cast<size_t>(cols));
    std::string_view line;
    auto row = static_cast<int32_t>(chunk.firstLine);
    int32_t sinceReport = 0;
    for (; cursor.Next(line); ++row) {
      if (row > firstBadLine.load(std::memory_order_relaxed)) break;  // an earlier line has failed
      const int count = SplitFields(line, true, fields);
      if (count > cols) {
        LowerTo(firstBadLine, row);
        break;
      }
      // What the row held before the load, where the resize keeps it.
      const bool keptRow = row < rowCount_;
      auto wasWritten = [&](int32_t c) { return keptRow && c < colCount_ && WrittenAt(c, row); };
      bool keepsText = false;
      for (int32_t c = count; c < cols && !keepsText; ++c) keepsText = keptRow && c < colCount_ && !TextAt(c, row).empty();

      CellRef* refs = &fill.cells[static_cast<size_t>(row) * static_cast<size_t>(cols)];
      const auto offset = static_cast<size_t>(line.data() - fill.fileBase);
      if (!keepsText && line.size() <= kMaxRowSpan && offset <= kMaxFileOffset) {
        // The usual case: the row's texts are the line's own bytes.
        for (int32_t c = 0; c < cols; ++c) {
          const auto i = static_cast<size_t>(c);
          const bool was = wasWritten(c);
          if (c < count && (was || !fields[i].empty())) {
            texts[i] = CutAtNul(fields[i]);
            refs[i] = CellRef{static_cast<uint16_t>(texts[i].data() - line.data()), static_cast<uint16_t>(texts[i].size())};
          } else {
            texts[i] = {};
            refs[i] = was ? CellRef{0, 0} : CellRef{0, kUnwritten};
          }
        }
        fill.rowAt[static_cast<size_t>(row)] = static_cast<uint32_t>(offset);
      } else {
        PreparedFill::OwnRow own{row, std::vector<std::string>(static_cast<size_t>(cols)),
                                 std::vector<bool>(static_cast<size_t>(cols))};
        for (int32_t c = 0; c < cols; ++c) {
          const auto i = static_cast<size_t>(c);
          texts[i] = c < count ? CutAtNul(fields[i]) : keptRow && c < colCount_ ? TextAt(c, row) : std::string_view();
          own.texts[i].assign(texts[i]);
          own.written[i] = wasWritten(c) || (c < count && !fields[i].empty());
          refs[i] = CellRef{0, kUnwritten};
        }
        fill.rowAt[static_cast<size_t>(row)] = 0;
        ownRows[static_cast<size_t>(worker)].push_back(std::move(own));
      }
      if (observer != nullptr) observer->RowFilled(worker, row, texts);

      if (++sinceReport == kRowsPerReport) {
        const int64_t done = rowsDone += sinceReport;
        sinceReport = 0;
        if (worker == 0) ReportProgress(done, fill.rows);
      }
    }
    // Also at the end of a chunk: a file cut into many chunks may have none
    // as long as the report interval.
    const int64_t done = rowsDone += sinceReport;
    if (worker == 0) ReportProgress(done, fill.rows);
  });
  if (firstBadLine != std::numeric_limits<int64_t>::max()) ThrowOutOfRange(cols, static_cast<int32_t>(firstBadLine));
  for (auto& own : ownRows) std::move(own.begin(), own.end(), std::back_inserter(fill.ownRows));
  return fill;
}

void StringGrid::InstallFill(PreparedFill&& fill) {
  if (fill.rows == 0) {
    // No lines: the grid is cleared, then given back its rows, all of them
    // unwritten.
    SetRowCount(0);
    SetColCount(fill.cols);
    if (view_) view_->RepaintAll();
    return;
  }
  // The count changes of SetRowCount(rows) and then SetColCount(cols),
  // without reshaping cells that are replaced anyway.
  const bool rowsChange = fill.rows != rowCount_;
  const bool fromCleared = rowsChange && rowCount_ == 0 && colCount_ == 0;
  const int32_t colsBetween = !fromCleared ? colCount_ : sizeRemembered_ && rememberedCols_ > 0 ? rememberedCols_ : 1;
  const bool colsChange = fill.cols != colsBetween;
  colWidths_.resize(static_cast<size_t>(colsBetween), DefaultColWidth);
  colWidths_.resize(static_cast<size_t>(fill.cols), DefaultColWidth);
  if (colsChange) sizeRemembered_ = false;

  cells_ = std::move(fill.cells);
  rowAt_ = std::move(fill.rowAt);
  wideRows_.clear();
  ownRowBase_.clear();
  editedTexts_.clear();
  arena_ = std::move(fill.text);
  fileBase_ = fill.fileBase;
  colCount_ = fill.cols;
  rowCount_ = fill.rows;
  std::vector<std::string_view> texts;
  for (const PreparedFill::OwnRow& own : fill.ownRows) {
    texts.assign(own.texts.begin(), own.texts.end());
    StoreRow(own.row, texts, own.written, arena_);
  }
  if (view_ == nullptr) return;
  if (rowsChange) view_->RepaintAll();
  if (colsChange) view_->RepaintAll();
  view_->RepaintAll();
}

}  // namespace griddata

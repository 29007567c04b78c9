#include "griddata/format/load_prepass.h"

#include "griddata/format/file_format.h"
#include "griddata/grid_error.h"
#include "griddata/format/load_line_count.h"

namespace griddata {

namespace {

// Big enough that the reads cost few calls, small beside any file worth two reads.
constexpr size_t kPieceSize = size_t{8} << 20;

}  // namespace

LoadPrepass PrepassLoad(const std::string& fileName, const StringGrid& grid, int32_t cols) {
  LoadPrepass prepass;
  int64_t lineCount = 0;
  int64_t firstBadLine = -1;
  LineFields fields;
  LinesInPieces lines([&](std::string_view line) {
    const int64_t row = lineCount++;
    if ((row & 0xFFFF) == 0xFFFF) grid.ReportProgress(row, 0);
    // Past a refused line only the count goes on: too many lines is told first.
    if (firstBadLine >= 0 || row >= kMaxLoadedLines) return;
    const int count = SplitCells(line, fields);
    if (count > cols) {
      firstBadLine = row;
      return;
    }
    const auto r = static_cast<int32_t>(row);
    if (r >= grid.RowCount()) return;
    const int32_t keptCols = std::min(cols, grid.ColCount());
    for (int32_t c = 0; c < keptCols; ++c) {
      const bool fromLine = c < count;
      if (fromLine && !fields[static_cast<size_t>(c)].empty()) continue;
      if (!grid.IsWritten(c, r)) continue;
      // A written cell stays written; one the line does not reach keeps its text.
      prepass.kept.emplace_back(StringGrid::CellKey(c, r), fromLine ? std::string() : std::string(grid.CellText(c, r)));
    }
  });
  prepass.stamp = ReadFileInPieces(fileName, kPieceSize, [&](std::string_view piece) { lines.Feed(piece); });
  lines.Finish();
  if (lineCount > kMaxLoadedLines) ThrowTooManyLines(fileName);
  if (firstBadLine >= 0) ThrowOutOfRange(cols, static_cast<int32_t>(firstBadLine));
  prepass.lines = static_cast<int32_t>(lineCount);
  return prepass;
}

}  // namespace griddata

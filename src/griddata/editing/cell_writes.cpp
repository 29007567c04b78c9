#include "griddata/editing/cell_writes.h"

#include <algorithm>
#include <string_view>

namespace griddata {

void WriteChanges(StringGrid& grid, const std::vector<CellChange>& changes,
                  const std::function<void(const CellChange&)>& written) {
  size_t done = 0;
  try {
    for (; done < changes.size(); ++done) {
      const CellChange& c = changes[done];
      grid.SetCells(c.col, c.row, c.after);
      if (written) written(c);
      grid.TickProgress(static_cast<int64_t>(done), static_cast<int64_t>(changes.size()));
    }
  } catch (...) {
    // The cell being written when the error came may hold its new text too.
    const size_t last = std::min(done + 1, changes.size());
    for (size_t i = 0; i < last; ++i) {
      const CellChange& c = changes[i];
      grid.SetCells(c.col, c.row, c.before);
      if (written) written(CellChange{c.col, c.row, c.after, c.before});
    }
    throw;
  }
}

std::vector<CellChange> WriteCells(StringGrid& grid, const std::vector<CellWrite>& writes,
                                   const std::function<void(const CellChange&)>& written) {
  std::vector<CellChange> cells;
  for (const CellWrite& w : writes) {
    // What the grid will hold: the text up to its first NUL.
    const std::string_view text = std::string_view(w.text).substr(0, w.text.find('\0'));
    const std::string_view now = grid.CellText(w.col, w.row);
    if (now != text) cells.push_back({w.col, w.row, std::string(now), std::string(text)});
  }
  WriteChanges(grid, cells, written);
  return cells;
}

}  // namespace griddata

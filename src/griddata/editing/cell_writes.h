#pragma once
// Writes a list of cells, each its own text, as one change: the cells of a
// plan of fixes. Each changed cell is told at once (to check it again); a
// failure part-way puts back every cell written, so the change is made whole
// or not at all.

#include <functional>
#include <vector>

#include "griddata/checks/fix_plan.h"
#include "griddata/editing/edit_history.h"
#include "griddata/storage/string_grid.h"

namespace griddata {

// Writes each change's `after` in the order given, telling `written` (if set)
// of each cell at once. Should a write fail (out of memory, or an error from
// `written`), the cells written so far get their `before` back, `written` is
// told again, and the error goes on.
void WriteChanges(StringGrid& grid, const std::vector<CellChange>& changes,
                  const std::function<void(const CellChange&)>& written = {});

// Writes the cells in the order given, telling `written` (if set) of each
// changed cell; a cell that already holds its text, up to the first NUL as
// the grid keeps it, is left alone. Returns what each changed cell held and
// holds now, for the edit history. A failure takes every cell back, as
// WriteChanges does.
std::vector<CellChange> WriteCells(StringGrid& grid, const std::vector<CellWrite>& writes,
                                   const std::function<void(const CellChange&)>& written = {});

}  // namespace griddata

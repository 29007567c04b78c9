#pragma once
// One text into every cell of a block, as a spreadsheet's fill of a
// selection does (Alt+Enter): the block is in view rows, so where the view
// shows only some rows, the rows between that it does not show keep their
// texts.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "griddata/editing/cell_search.h"
#include "griddata/editing/edit_history.h"
#include "griddata/editing/row_map.h"
#include "griddata/storage/string_grid.h"

namespace griddata {

// Writes `text` (up to its first NUL byte, as the grid keeps texts) into
// every cell of `block`, cut to the grid and the view, row by row in reading
// order, with the grid's progress ticks. Returns the cells whose text
// changed, in that order, in grid rows; a cell that held the text already is
// neither written nor named. `written` (if set) is told of each change at
// once, e.g. to check the cell again. Should the pass fail (out of memory,
// or an error from `written`), the cells written so far get their texts
// back, `written` is told again, and the error goes on.
std::vector<CellChange> FillBlock(StringGrid& grid, const RowMap& rows, const ViewBlock& block, std::string_view text,
                                  const std::function<void(const CellChange&)>& written = {});

}  // namespace griddata

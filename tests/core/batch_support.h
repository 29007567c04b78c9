#pragma once
// For the tests of commands that write through a batch: runs a command's
// writes in an undoable batch of their own, with no cap, and gives what
// each changed cell held and holds now, in the order written.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "griddata/editing/cell_batch.h"
#include "griddata/editing/edit_history.h"

namespace testing_fakes {

// `told` hears of each write, and (should the command fail) of each cell
// given back; the step of the writes goes to `step` when asked for.
inline std::vector<griddata::CellChange> WrittenBy(griddata::StringGrid& grid, const griddata::WriteSource& source,
                                                   const std::function<void(const griddata::CellChange&)>& told = {},
                                                   griddata::EditStep* step = nullptr) {
  std::vector<griddata::CellChange> changes;
  griddata::CellBatch batch(grid, griddata::CellBatch::Mode::kUndoable, SIZE_MAX,
                            [&](int32_t col, int32_t row, std::string_view before, std::string_view after) {
                              const griddata::CellChange change{col, row, std::string(before), std::string(after)};
                              if (told) told(change);
                              changes.push_back(change);
                            });
  source(batch);
  griddata::EditStep made = batch.Finish();
  if (step != nullptr) *step = std::move(made);
  return changes;
}

}  // namespace testing_fakes

#pragma once
// The one way a command changes many cells (a fill, Replace All, Change All,
// a cut, a paste): its writes go through a batch, which is applied whole or
// not at all and becomes one step of the edit history.
//
// The command is a source of writes: called with a batch, it writes each
// cell it changes once, reading the grid as it goes. The batch writes each
// text at once, tells `written` of it (to check the cell again), and notes
// it for the step. Should anything fail on the way (memory, a check, the
// source itself), every cell written is given its text back and `written`
// is told again before the error goes on. Should the step grow larger than
// the history can keep, the cells written are given back as well and the
// rest of the source is only counted, so that the user can be asked, before
// anything has changed, whether to make a change that cannot be undone.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "griddata/editing/edit_history.h"
#include "griddata/editing/edit_step.h"
#include "griddata/storage/string_grid.h"

namespace griddata {

// Told of each cell whose text changed, at once: what it held and holds now
// (views valid during the call only).
using CellWritten = std::function<void(int32_t col, int32_t row, std::string_view before, std::string_view after)>;

class CellBatch {
 public:
  enum class Mode {
    kUndoable,  // notes every change for the step, up to keepUpTo bytes
    kCounting,  // writes nothing, counts the cells that would change
    kUnkept,    // writes, notes nothing: the change cannot be undone
  };
  CellBatch(StringGrid& grid, Mode mode, size_t keepUpTo, CellWritten written);
  CellBatch(const CellBatch&) = delete;
  CellBatch& operator=(const CellBatch&) = delete;
  // A batch not finished gives every cell it wrote its text back.
  ~CellBatch();

  const StringGrid& Grid() const { return grid_; }
  // Writes `text` up to its first NUL byte, as the grid keeps it; false when
  // the cell holds that text already (nothing is written or noted).
  bool Write(int32_t col, int32_t row, std::string_view text);
  // A change made before the batch, by the change it goes on from (an open
  // edit's cell): part of the step, but never given back by the batch.
  void Adopt(int32_t col, int32_t row, std::string_view before);
  // Cells changed, or (counting, or once too large) that would change.
  int64_t Cells() const { return cells_; }
  // The step grew past keepUpTo: the cells written were given back.
  bool TooLargeToUndo() const { return tooLarge_; }
  // The cells stay as written; the step of them (empty unless undoable).
  EditStep Finish();
  // Gives every cell written its text back, last first.
  void TakeBack();

 private:
  void GiveUpKeeping();
  // Undoes `step` but its first keepFirst cells; lastUnwritten: its last
  // cell was noted but not written.
  void TakeBackFrom(const EditStep& step, int64_t keepFirst, bool lastUnwritten);

  StringGrid& grid_;
  Mode mode_;
  size_t keepUpTo_;
  CellWritten written_;
  StepBuilder step_;
  int64_t cells_ = 0;
  bool tooLarge_ = false;
  bool finished_ = false;
  // The adopted cells, which TakeBack leaves alone.
  std::vector<std::pair<int32_t, int32_t>> adopted_;
};

// Where a command's writes come from. Called once for the change, and again
// to count the cells when the change is too large to undo, on the same grid.
using WriteSource = std::function<void(CellBatch& batch)>;

struct BatchOutcome {
  int64_t cells = 0;            // changed; or, when too large, that would change
  bool tooLargeToUndo = false;  // nothing was changed
};

// Makes `source`'s writes one step of `history`; with joinBegun, the cells
// of the change begun (an open edit, EditHistory::Begun) are its first
// cells, and the change begun is over. When the step would be larger than
// the history keeps, nothing changes (the change begun goes on) and the
// outcome says so, with the number of cells the change would make.
BatchOutcome ApplyAsOneStep(StringGrid& grid, EditHistory& history, const WriteSource& source,
                            const CellWritten& written = {}, bool joinBegun = false);

// Makes `source`'s writes without a step, after the user has agreed: the
// history is cleared first, since its steps would no longer fit the cells.
// Should it fail part-way, the error says how many cells were changed.
int64_t ApplyWithoutUndo(StringGrid& grid, EditHistory& history, const WriteSource& source,
                         const CellWritten& written = {});

}  // namespace griddata

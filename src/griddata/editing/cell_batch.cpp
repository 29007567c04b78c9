#include "griddata/editing/cell_batch.h"

#include <new>
#include <utility>

#include "griddata/checks/count_format.h"
#include "griddata/grid_error.h"

namespace griddata {

CellBatch::CellBatch(StringGrid& grid, Mode mode, size_t keepUpTo, CellWritten written)
    : grid_(grid), mode_(mode), keepUpTo_(keepUpTo), written_(std::move(written)), step_(grid.ColCount()) {}

CellBatch::~CellBatch() {
  if (finished_) return;
  try {
    TakeBack();
  } catch (...) {
    // Nothing more can be given back; the error that ended the batch goes on.
  }
}

bool CellBatch::Write(int32_t col, int32_t row, std::string_view text) {
  const std::string_view after = CutAtNul(text);
  const std::string_view now = grid_.CellText(col, row);
  if (now == after) return false;
  ++cells_;
  if (mode_ == Mode::kCounting || tooLarge_) return true;
  std::string_view before;
  std::string unkeptBefore;
  if (mode_ == Mode::kUndoable) {
    before = step_.Add(col, row, now, grid_.HoldsItsLineField(col, row), after);
    if (step_.Bytes() > keepUpTo_) {
      GiveUpKeeping();
      return true;
    }
  } else if (written_) {
    unkeptBefore.assign(now);
    before = unkeptBefore;
  }
  grid_.SetCells(col, row, after);
  if (written_) written_(col, row, before, after);
  return true;
}

void CellBatch::Adopt(int32_t col, int32_t row, std::string_view before) {
  if (mode_ != Mode::kUndoable || tooLarge_) return;
  const std::string_view now = grid_.CellText(col, row);
  if (now == before) return;
  step_.Add(col, row, before, false, now);
  adopted_.emplace_back(col, row);
}

void CellBatch::GiveUpKeeping() {
  // The cell whose note went past the cap is not written yet.
  EditStep step = step_.Finish();
  step_ = StepBuilder(grid_.ColCount());
  tooLarge_ = true;
  TakeBackFrom(step, static_cast<int64_t>(adopted_.size()), true);
}

void CellBatch::TakeBackFrom(const EditStep& step, int64_t keepFirst, bool lastUnwritten) {
  // The last note may be of a cell not written yet, which Undo then
  // "restores" to the text it holds anyway: harmless, but not to be told.
  const int64_t last = step.Cells() - 1;
  int64_t index = step.Cells();
  step.Undo(
      grid_,
      [&](int32_t col, int32_t row) {
        --index;
        if (lastUnwritten && index == last) return;
        if (!written_) return;
        // Every cell gets its text back, whatever its check does: a check
        // that fails now leaves only that cell's verdict behind.
        try {
          written_(col, row, {}, grid_.CellText(col, row));
        } catch (...) {
        }
      },
      keepFirst);
}

void CellBatch::TakeBack() {
  finished_ = true;
  if (mode_ != Mode::kUndoable || tooLarge_) return;
  EditStep step = step_.Finish();
  TakeBackFrom(step, static_cast<int64_t>(adopted_.size()), false);
}

EditStep CellBatch::Finish() {
  finished_ = true;
  if (mode_ != Mode::kUndoable || tooLarge_) return EditStep();
  return step_.Finish();
}

BatchOutcome ApplyAsOneStep(StringGrid& grid, EditHistory& history, const WriteSource& source,
                            const CellWritten& written, bool joinBegun) {
  const size_t slot = EditHistory::BytesOf(EditStep());
  CellBatch batch(grid, CellBatch::Mode::kUndoable, history.MaxBytes() > slot ? history.MaxBytes() - slot : 0, written);
  if (joinBegun) {
    for (const CellChange& c : history.Begun()) batch.Adopt(c.col, c.row, c.before);
  }
  source(batch);
  BatchOutcome outcome{batch.Cells(), batch.TooLargeToUndo()};
  EditStep step = batch.Finish();
  if (outcome.tooLargeToUndo) return outcome;
  if (joinBegun) history.Abandon();
  history.AddStep(std::move(step));
  return outcome;
}

int64_t ApplyWithoutUndo(StringGrid& grid, EditHistory& history, const WriteSource& source,
                         const CellWritten& written) {
  history.Clear();
  CellBatch batch(grid, CellBatch::Mode::kUnkept, 0, written);
  try {
    source(batch);
  } catch (const std::bad_alloc&) {
    throw GridError("Not enough memory to finish the change: " + GroupThousands(batch.Cells()) +
                    " cells were changed, the others are as they were.");
  }
  batch.Finish();
  return batch.Cells();
}

}  // namespace griddata

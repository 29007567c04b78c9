#pragma once
// The user's changes to cells, as steps that can be undone and redone: each
// step holds the texts of the cells it changed, before and after. The history
// keeps the newest steps within a cap on their count and on the bytes of
// their texts, dropping the oldest first; a change larger than the whole cap
// cannot be kept and leaves the history empty.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "griddata/string_grid.h"

namespace griddata {

struct CellChange {
  int32_t col = 0;
  int32_t row = 0;
  std::string before;
  std::string after;
};

struct EditStep {
  std::vector<CellChange> cells;
  // The smallest block holding every changed cell, corner to corner.
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class EditHistory {
 public:
  static constexpr size_t kMaxBytes = size_t{64} << 20;
  static constexpr size_t kMaxSteps = 1000;

  explicit EditHistory(size_t maxBytes = kMaxBytes, size_t maxSteps = kMaxSteps)
      : maxBytes_(maxBytes), maxSteps_(maxSteps) {}

  // Notes the texts of a block of cells (clamped to the grid) before a change
  // to some of them. A change already begun is ended first.
  void Begin(const StringGrid& grid, int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Notes one more block of cells, apart from those noted, for the change
  // begun; nothing without one.
  void Note(const StringGrid& grid, int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Ends the change begun: the noted cells whose text it changed make one
  // step, and the steps undone before are gone. No change, no step.
  void End(const StringGrid& grid);
  // Forgets a change begun, without a step.
  void Abandon();

  // Write the texts from before (Undo) or after (Redo) the step and return
  // it; nullptr and no change when there is none.
  const EditStep* Undo(StringGrid& grid);
  const EditStep* Redo(StringGrid& grid);

  void Clear();
  size_t UndoSteps() const { return done_; }
  size_t RedoSteps() const { return steps_.size() - done_; }
  size_t Bytes() const { return bytes_; }

 private:
  static size_t BytesOf(const EditStep& step);
  void DropOldest();

  size_t maxBytes_;
  size_t maxSteps_;
  std::deque<EditStep> steps_;
  size_t done_ = 0;   // steps_[0, done_) can be undone, the rest redone
  size_t bytes_ = 0;  // of all steps_
  std::vector<CellChange> pending_;
  size_t pendingBytes_ = 0;
  bool pendingTooBig_ = false;
  bool pendingOpen_ = false;

 public:
  // Makes one step of changes already written to the grid, their before and
  // after texts filled in (a Replace All), as End makes one: the steps
  // undone before are gone, and a step larger than the whole cap leaves the
  // history empty. Changes that change no text are left out; none, no step.
  void AddStep(std::vector<CellChange> cells);
};

}  // namespace griddata

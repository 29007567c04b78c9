#include "griddata/edit_history.h"

#include <algorithm>

namespace griddata {

namespace {

bool Inside(const StringGrid& grid, int32_t col, int32_t row) {
  return col >= 0 && row >= 0 && col < grid.ColCount() && row < grid.RowCount();
}

}  // namespace

size_t EditHistory::BytesOf(const EditStep& step) {
  size_t bytes = sizeof(EditStep);
  for (const CellChange& c : step.cells) bytes += sizeof(CellChange) + c.before.size() + c.after.size();
  return bytes;
}

void EditHistory::Begin(const StringGrid& grid, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (pendingOpen_) End(grid);
  pendingOpen_ = true;
  Note(grid, left, top, right, bottom);
}

void EditHistory::Note(const StringGrid& grid, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!pendingOpen_) return;
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, grid.ColCount() - 1);
  bottom = std::min(bottom, grid.RowCount() - 1);
  for (int32_t row = top; row <= bottom && !pendingTooBig_; ++row) {
    for (int32_t col = left; col <= right; ++col) {
      const std::string_view text = grid.CellText(col, row);
      pendingBytes_ += sizeof(CellChange) + text.size();
      // Past the cap the step could not be kept anyway: stop copying.
      if (pendingBytes_ > maxBytes_) {
        pendingTooBig_ = true;
        pending_.clear();
        break;
      }
      pending_.push_back(CellChange{col, row, std::string(text), {}});
    }
  }
}

void EditHistory::Abandon() {
  pending_.clear();
  pendingBytes_ = 0;
  pendingTooBig_ = false;
  pendingOpen_ = false;
}

void EditHistory::End(const StringGrid& grid) {
  if (!pendingOpen_) return;
  const bool tooBig = pendingTooBig_;
  EditStep step;
  for (CellChange& c : pending_) {
    if (!Inside(grid, c.col, c.row)) continue;
    const std::string_view now = grid.CellText(c.col, c.row);
    if (now == c.before) continue;
    c.after.assign(now);
    step.cells.push_back(std::move(c));
  }
  Abandon();
  if (tooBig) {
    Clear();
    return;
  }
  if (step.cells.empty()) return;
  step.left = step.right = step.cells.front().col;
  step.top = step.bottom = step.cells.front().row;
  for (const CellChange& c : step.cells) {
    step.left = std::min(step.left, c.col);
    step.right = std::max(step.right, c.col);
    step.top = std::min(step.top, c.row);
    step.bottom = std::max(step.bottom, c.row);
  }
  const size_t bytes = BytesOf(step);
  if (bytes > maxBytes_) {
    Clear();
    return;
  }
  while (steps_.size() > done_) {
    bytes_ -= BytesOf(steps_.back());
    steps_.pop_back();
  }
  steps_.push_back(std::move(step));
  bytes_ += bytes;
  ++done_;
  while (bytes_ > maxBytes_ || steps_.size() > maxSteps_) DropOldest();
}

void EditHistory::DropOldest() {
  bytes_ -= BytesOf(steps_.front());
  steps_.pop_front();
  if (done_ > 0) --done_;
}

const EditStep* EditHistory::Undo(StringGrid& grid) {
  Abandon();
  if (done_ == 0) return nullptr;
  const EditStep& step = steps_[--done_];
  for (auto it = step.cells.rbegin(); it != step.cells.rend(); ++it) {
    if (Inside(grid, it->col, it->row)) grid.SetCells(it->col, it->row, it->before);
  }
  return &step;
}

const EditStep* EditHistory::Redo(StringGrid& grid) {
  Abandon();
  if (done_ == steps_.size()) return nullptr;
  const EditStep& step = steps_[done_++];
  for (const CellChange& c : step.cells) {
    if (Inside(grid, c.col, c.row)) grid.SetCells(c.col, c.row, c.after);
  }
  return &step;
}

void EditHistory::Clear() {
  steps_.clear();
  done_ = 0;
  bytes_ = 0;
  Abandon();
}

void EditHistory::AddStep(std::vector<CellChange> cells) {
  std::erase_if(cells, [](const CellChange& c) { return c.before == c.after; });
  if (cells.empty()) return;
  EditStep step;
  step.cells = std::move(cells);
  step.left = step.right = step.cells.front().col;
  step.top = step.bottom = step.cells.front().row;
  for (const CellChange& c : step.cells) {
    step.left = std::min(step.left, c.col);
    step.right = std::max(step.right, c.col);
    step.top = std::min(step.top, c.row);
    step.bottom = std::max(step.bottom, c.row);
  }
  const size_t bytes = BytesOf(step);
  if (bytes > maxBytes_) {
    Clear();
    return;
  }
  while (steps_.size() > done_) {
    bytes_ -= BytesOf(steps_.back());
    steps_.pop_back();
  }
  steps_.push_back(std::move(step));
  bytes_ += bytes;
  ++done_;
  while (bytes_ > maxBytes_ || steps_.size() > maxSteps_) DropOldest();
}

}  // namespace griddata

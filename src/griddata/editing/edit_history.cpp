#include "griddata/editing/edit_history.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace griddata {

namespace {

bool Inside(const StringGrid& grid, int32_t col, int32_t row) {
  return col >= 0 && row >= 0 && col < grid.ColCount() && row < grid.RowCount();
}

// A step's share of the deque's blocks of steps and of its index.
constexpr size_t kStepSlot = sizeof(EditStep) + sizeof(void*);

}  // namespace

// A header word, rounded up to 16 bytes, at least 32 (as glibc's malloc
// does; others are close).
size_t EditHistory::HeapBlockOf(size_t n) {
  if (n == 0) return 0;
  return std::max<size_t>(32, (n + sizeof(size_t) + 15) / 16 * 16);
}

// None while its text fits inside the string.
size_t EditHistory::HeapOf(const std::string& text) {
  static const size_t kInline = std::string().capacity();
  return text.capacity() > kInline ? HeapBlockOf(text.capacity() + 1) : 0;
}

size_t EditHistory::BytesOf(const EditStep& step) {
  size_t bytes = kStepSlot + HeapBlockOf(step.cells.capacity() * sizeof(CellChange));
  for (const CellChange& c : step.cells) bytes += HeapOf(c.before) + HeapOf(c.after);
  return bytes;
}

void EditHistory::Begin(const StringGrid& grid) {
  if (pendingOpen_) End(grid);
  pendingOpen_ = true;
}

void EditHistory::Note(const StringGrid& grid, int32_t col, int32_t row) {
  if (!pendingOpen_ || pendingTooBig_ || !Inside(grid, col, row)) return;
  CellChange noted{col, row, std::string(grid.CellText(col, row)), {}};
  // The text after is as long again, at most; the vector's spare room is
  // left out, as it goes once the step is made.
  pendingBytes_ += sizeof(CellChange) + 2 * HeapOf(noted.before);
  if (pendingBytes_ > maxBytes_) {
    // Past the cap the step could not be kept anyway: stop holding texts.
    pendingTooBig_ = true;
    std::vector<CellChange>().swap(pending_);
    return;
  }
  pending_.push_back(std::move(noted));
}

void EditHistory::Abandon() {
  std::vector<CellChange>().swap(pending_);
  pendingBytes_ = 0;
  pendingTooBig_ = false;
  pendingOpen_ = false;
}

void EditHistory::End(const StringGrid& grid, std::vector<CellChange> joined) {
  if (!pendingOpen_) {
    if (!joined.empty()) AddStep(std::move(joined));
    return;
  }
  const bool tooBig = pendingTooBig_;
  std::vector<CellChange> cells;
  cells.swap(pending_);
  Abandon();
  if (tooBig) {
    Clear();
    return;
  }
  // Few noted cells (an edit notes one): a cell both noted and joined is
  // taken from the notes, which hold its text from before the change.
  std::erase_if(joined, [&](const CellChange& j) {
    return j.before == j.after || std::any_of(cells.begin(), cells.end(), [&](const CellChange& c) {
             return c.col == j.col && c.row == j.row;
           });
  });
  // The texts after are copied only as long as the step stays under the cap.
  size_t bytes = kStepSlot;
  std::erase_if(cells, [&](CellChange& c) {
    if (bytes > maxBytes_ || !Inside(grid, c.col, c.row)) return true;
    const std::string_view now = grid.CellText(c.col, c.row);
    if (now == c.before) return true;
    c.after.assign(now);
    bytes += sizeof(CellChange) + HeapOf(c.before) + HeapOf(c.after);
    return false;
  });
  for (const CellChange& c : joined) {
    if (bytes > maxBytes_) break;
    bytes += sizeof(CellChange) + HeapOf(c.before) + HeapOf(c.after);
  }
  if (bytes > maxBytes_) {
    Clear();
    return;
  }
  if (cells.empty()) {
    cells = std::move(joined);
  } else {
    cells.insert(cells.end(), std::make_move_iterator(joined.begin()), std::make_move_iterator(joined.end()));
  }
  Push(std::move(cells));
}

void EditHistory::AddStep(std::vector<CellChange> changes) {
  if (pendingOpen_) {
    Clear();
    return;
  }
  std::erase_if(changes, [](const CellChange& c) { return c.before == c.after; });
  Push(std::move(changes));
}

void EditHistory::Push(std::vector<CellChange>&& cells) {
  if (cells.empty()) return;
  EditStep step;
  step.cells = std::move(cells);
  // A vector with much room to spare is made to measure, which copies its
  // cells once; one that grew by doubling keeps its spare room, counted in
  // its bytes, rather than be copied again, unless the spare room alone
  // would make a step too large that fits made to measure.
  const size_t asItIs = BytesOf(step);
  const size_t madeToMeasure = asItIs - HeapBlockOf(step.cells.capacity() * sizeof(CellChange)) +
                               HeapBlockOf(step.cells.size() * sizeof(CellChange));
  if (step.cells.capacity() > 2 * step.cells.size() || (asItIs > maxBytes_ && madeToMeasure <= maxBytes_)) {
    step.cells.shrink_to_fit();
  }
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
  // Swapped out rather than cleared: a cleared deque or vector keeps memory.
  std::deque<EditStep>().swap(steps_);
  done_ = 0;
  bytes_ = 0;
  Abandon();
}

}  // namespace griddata

#pragma once
// Which cells show the bad colours, kept beside the colour store so that the
// window can count them, find the next one and mark their rows without ever
// reading a cell text or a colour again.
//
// Two bits a cell of every column a check has reached: "reached" (some colour
// was recorded for it) and "bad" (the colours recorded are the bad pair).
// Counts are kept per column for the rows inside the grid, a bad-cell sum per
// block of 4,096 rows lets a search skip empty stretches, and optional
// buckets of a fixed number of rows feed the scroll-bar marks. Every record
// costs the same at any row count.
//
// The counts and buckets cover rows 0 to RowCount() - 1 and columns 0 to
// ColCount() - 1 of the grid the store was made for. The grid may change its
// counts at any time without telling the store: every query and record first
// brings the counts in line with the grid's current counts, at a cost
// proportional to the rows gained or lost (the buckets: to all rows, when the
// column count changes). Verdicts of cells beyond the grid are kept, as their
// colours are, and count again when those cells come back.

#include <cstdint>
#include <span>
#include <vector>

namespace griddata {

class StringGrid;

// Told after a cell's recorded state (reached or bad) has changed.
// col and row are -1 after a change of many cells at once.
class IVerdictObserver {
 public:
  virtual ~IVerdictObserver() = default;
  virtual void VerdictsChanged(int32_t col, int32_t row) = 0;
};

struct CellPos {
  int32_t col = 0;
  int32_t row = 0;
  bool operator==(const CellPos&) const = default;
};

class VerdictStore {
 public:
  explicit VerdictStore(const StringGrid& grid) : grid_(grid) {}
  VerdictStore(const VerdictStore&) = delete;
  VerdictStore& operator=(const VerdictStore&) = delete;

  void SetObserver(IVerdictObserver* observer) { observer_ = observer; }

  // Records that the cell now shows bad colours (bad) or any other colours.
  void Record(int32_t col, int32_t row, bool bad);
  // Back to the state of a cell no check has reached: not reached, not bad.
  void Forget(int32_t col, int32_t row);
  // Records the verdicts of rows firstRow to firstRow + bad.size() - 1 of one
  // column at once, bad[i] != 0 for a bad cell: the same state, counts,
  // summaries and buckets as Record on each cell in turn, with at most one
  // notification. Meant for a pass that checks a whole column itself; the
  // caller records the cells' colours in the colour store as well.
  void RecordRange(int32_t col, int32_t firstRow, std::span<const uint8_t> bad);

  // Takes now the memory that recording rows 0 to rows - 1 of column col
  // (and following a grid of that many rows) will need, so that those
  // records cannot fail for want of it; changes no verdict or count.
  void Reserve(int32_t col, int32_t rows);

  // Whether some colour has been recorded for the cell.
  bool IsReached(int32_t col, int32_t row) const;
  bool IsBad(int32_t col, int32_t row) const;

  // Bad cells inside the grid: in all its columns, and in one column.
  int64_t BadCount() const;
  int64_t BadCount(int32_t col) const;

  // The next bad cell after `from` in reading order (row by row, then
  // column), inside the grid, wrapping round at the end; `from` itself comes
  // last. The previous one with forward false. False when there is none.
  bool FindBad(CellPos from, bool forward, CellPos& found) const;
  // The first bad cell in rows first to last (inclusive), in reading order.
  bool FirstBadInRows(int32_t first, int32_t last, CellPos& found) const;
  // The rows inside the grid that hold a bad cell in one of its columns, in
  // increasing order: one pass over the bad bits of the blocks that hold
  // any, skipping the others whole.
  std::vector<int32_t> BadRows() const;

  // Buckets of rowsPerBucket rows each, counting the bad cells of their rows
  // inside the grid (in its columns); 0 turns them off. Changing the size rebuilds them, at a
  // cost proportional to the rows; a record then updates one bucket.
  void SetBucketRows(int32_t rowsPerBucket);
  int32_t BucketRows() const { return bucketRows_; }
  // One count per bucket, ceil(RowCount() / BucketRows()) of them.
  std::span<const uint32_t> Buckets() const;

 private:
  static constexpr int kWordBits = 64;
  static constexpr int32_t kBlockRows = 4096;
  static constexpr size_t kWordsPerBlock = kBlockRows / kWordBits;
  struct Column {
    std::vector<uint64_t> reached;
    std::vector<uint64_t> bad;
  };

  // Brings the counts and buckets in line with the grid's row and column counts.
  void Follow() const;
  // Bad cells of column c in rows [first, end), from the bits.
  int64_t CountBits(const Column& c, int64_t first, int64_t end) const;
  void RebuildBuckets() const;
  void Grow(int32_t col, int32_t row);
  // Sets the bits of one cell and returns +1, -1 or 0: how its bad state
  // moved; `changed` becomes true if either bit changed.
  int SetBits(Column& c, int32_t row, bool reached, bool bad, bool& changed);
  void CountChange(int32_t col, int32_t row, int delta);
  // The word of bad bits of rows [64 w, 64 w + 63] over the columns before colLimit.
  uint64_t BadWord(size_t w, int32_t colLimit) const;
  int32_t FirstBadColumn(int32_t row, int32_t fromCol, int32_t colLimit) const;
  int32_t LastBadColumn(int32_t row, int32_t toCol) const;
  // First / last row in [from, to] holding a bad cell in the columns before colLimit, or -1.
  int64_t FirstBadRow(int64_t from, int64_t to, int32_t colLimit) const;
  int64_t LastBadRow(int64_t from, int64_t to, int32_t colLimit) const;
  bool FirstBadAtOrAfter(int32_t row, int32_t col, CellPos& found) const;
  bool LastBadAtOrBefore(int32_t row, int32_t col, CellPos& found) const;
  void Notify(int32_t col, int32_t row) {
    if (observer_ != nullptr) observer_->VerdictsChanged(col, row);
  }

  const StringGrid& grid_;
  IVerdictObserver* observer_ = nullptr;
  std::vector<Column> columns_;
  std::vector<uint32_t> blockBad_;  // bad cells of all columns, all stored rows, per block
  // Follow the grid's row count; see the header comment.
  mutable int32_t rowLimit_ = 0;
  mutable int32_t colLimit_ = 0;  // the buckets count the columns before it
  mutable std::vector<int64_t> colBad_;  // bad cells per column in rows below rowLimit_
  mutable int64_t totalBad_ = 0;
  int32_t bucketRows_ = 0;
  mutable std::vector<uint32_t> buckets_;
};

}  // namespace griddata

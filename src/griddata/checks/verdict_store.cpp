#include "griddata/checks/verdict_store.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "griddata/storage/string_grid.h"

namespace griddata {

namespace {

constexpr uint64_t Bit(int64_t row) { return uint64_t{1} << (row % 64); }

// Bit k set for each p[k] != 0, k below n (at most 64).
uint64_t NonZeroBits(const uint8_t* p, size_t n) {
  uint64_t bits = 0;
  size_t k = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    for (; k + 8 <= n; k += 8) {
      uint64_t word;
      std::memcpy(&word, p + k, 8);
      const uint64_t flags = (((word & kLow7) + kLow7) | word) & ~kLow7;  // the top bit of each non-zero byte
      bits |= (((flags >> 7) * 0x0102040810204080ull) >> 56) << k;
    }
  }
  for (; k < n; ++k) bits |= uint64_t{p[k] != 0} << k;
  return bits;
}

}  // namespace

void VerdictStore::Follow() const {
  const int32_t rows = grid_.RowCount();
  const int32_t cols = std::max(0, grid_.ColCount());
  if (rows == rowLimit_ && cols == colLimit_) return;
  if (rows != rowLimit_) {
    for (size_t c = 0; c < columns_.size(); ++c) {
      if (rows > rowLimit_) colBad_[c] += CountBits(columns_[c], rowLimit_, rows);
      else colBad_[c] -= CountBits(columns_[c], rows, rowLimit_);
    }
  }
  rowLimit_ = rows;
  colLimit_ = cols;
  if (bucketRows_ > 0) RebuildBuckets();
}

int64_t VerdictStore::CountBits(const Column& c, int64_t first, int64_t end) const {
  end = std::min<int64_t>(end, static_cast<int64_t>(c.bad.size()) * kWordBits);
  int64_t n = 0;
  while (first < end) {
    const size_t w = static_cast<size_t>(first / kWordBits);
    uint64_t word = c.bad[w] & ~(Bit(first) - 1);  // rows from `first` on
    const int64_t wordEnd = static_cast<int64_t>(w + 1) * kWordBits;
    if (end < wordEnd) word &= Bit(end) - 1;  // rows before `end`
    n += std::popcount(word);
    first = wordEnd;
  }
  return n;
}

void VerdictStore::RebuildBuckets() const {
  buckets_.assign(static_cast<size_t>((int64_t{rowLimit_} + bucketRows_ - 1) / bucketRows_), 0);
  const size_t words = static_cast<size_t>((int64_t{rowLimit_} + kWordBits - 1) / kWordBits);
  for (size_t col = 0; col < std::min(columns_.size(), static_cast<size_t>(colLimit_)); ++col) {
    const Column& c = columns_[col];
    for (size_t w = 0; w < std::min(words, c.bad.size()); ++w) {
      for (uint64_t word = c.bad[w]; word != 0; word &= word - 1) {
        const int64_t row = static_cast<int64_t>(w) * kWordBits + std::countr_zero(word);
        if (row < rowLimit_) ++buckets_[static_cast<size_t>(row / bucketRows_)];
      }
    }
  }
}

void VerdictStore::SetBucketRows(int32_t rowsPerBucket) {
  Follow();
  bucketRows_ = std::max(0, rowsPerBucket);
  if (bucketRows_ > 0) RebuildBuckets();
  else buckets_.clear();
}

std::span<const uint32_t> VerdictStore::Buckets() const {
  Follow();
  return buckets_;
}

void VerdictStore::Grow(int32_t col, int32_t row) {
  if (static_cast<size_t>(col) >= columns_.size()) {
    columns_.resize(static_cast<size_t>(col) + 1);
    colBad_.resize(columns_.size(), 0);
  }
  Column& c = columns_[static_cast<size_t>(col)];
  const size_t words = static_cast<size_t>(row / kWordBits) + 1;
  if (c.bad.size() < words) {
    c.bad.resize(words, 0);
    c.reached.resize(words, 0);
  }
  const size_t blocks = static_cast<size_t>(row / kBlockRows) + 1;
  if (blockBad_.size() < blocks) blockBad_.resize(blocks, 0);
}

int VerdictStore::SetBits(Column& c, int32_t row, bool reached, bool bad, bool& changed) {
  const size_t w = static_cast<size_t>(row / kWordBits);
  const uint64_t m = Bit(row);
  const bool wasReached = (c.reached[w] & m) != 0;
  const bool wasBad = (c.bad[w] & m) != 0;
  if (reached) c.reached[w] |= m;
  else c.reached[w] &= ~m;
  if (bad) c.bad[w] |= m;
  else c.bad[w] &= ~m;
  changed = changed || wasReached != reached || wasBad != bad;
  return int{bad} - int{wasBad};
}

void VerdictStore::CountChange(int32_t col, int32_t row, int delta) {
  if (delta == 0) return;
  blockBad_[static_cast<size_t>(row / kBlockRows)] += static_cast<uint32_t>(delta);
  if (row >= rowLimit_) return;
  colBad_[static_cast<size_t>(col)] += delta;
  if (bucketRows_ > 0 && col < colLimit_) buckets_[static_cast<size_t>(row / bucketRows_)] += static_cast<uint32_t>(delta);
}

void VerdictStore::Record(int32_t col, int32_t row, bool bad) {
  if (col < 0 || row < 0) return;
  Follow();
  Grow(col, row);
  bool changed = false;
  CountChange(col, row, SetBits(columns_[static_cast<size_t>(col)], row, true, bad, changed));
  if (changed) Notify(col, row);
}

void VerdictStore::Forget(int32_t col, int32_t row) {
  if (!IsReached(col, row)) return;  // also nothing stored for it
  Follow();
  bool changed = false;
  CountChange(col, row, SetBits(columns_[static_cast<size_t>(col)], row, false, false, changed));
  if (changed) Notify(col, row);
}

void VerdictStore::RecordRange(int32_t col, int32_t firstRow, std::span<const uint8_t> bad) {
  if (col < 0 || firstRow < 0 || bad.empty()) return;
  Follow();
  Grow(col, firstRow + static_cast<int32_t>(bad.size()) - 1);
  Column& c = columns_[static_cast<size_t>(col)];
  bool changed = false;
  // A word of rows at a time: its bits set together, its counts moved by
  // the rows that turned bad or good.
  for (size_t i = 0; i < bad.size();) {
    const int64_t row = int64_t{firstRow} + static_cast<int64_t>(i);
    const size_t w = static_cast<size_t>(row / kWordBits);
    const int shift = static_cast<int>(row % kWordBits);
    const size_t take = std::min(static_cast<size_t>(kWordBits - shift), bad.size() - i);
    const uint64_t rows = (take == kWordBits ? ~uint64_t{0} : (uint64_t{1} << take) - 1) << shift;
    const uint64_t nowBad = NonZeroBits(bad.data() + i, take) << shift;
    const uint64_t wasBad = c.bad[w] & rows;
    changed = changed || (c.reached[w] & rows) != rows || wasBad != nowBad;
    c.reached[w] |= rows;
    c.bad[w] = (c.bad[w] & ~rows) | nowBad;
    const uint64_t turnedBad = nowBad & ~wasBad;
    const uint64_t turnedGood = wasBad & ~nowBad;
    if ((turnedBad | turnedGood) != 0) {
      // A word lies inside one block.
      blockBad_[static_cast<size_t>(row / kBlockRows)] +=
          static_cast<uint32_t>(std::popcount(turnedBad) - std::popcount(turnedGood));
      const int64_t wordStart = static_cast<int64_t>(w) * kWordBits;
      const uint64_t inGrid = rowLimit_ >= wordStart + kWordBits ? ~uint64_t{0}
                              : rowLimit_ <= wordStart         ? 0
                                                               : Bit(rowLimit_) - 1;
      colBad_[static_cast<size_t>(col)] += std::popcount(turnedBad & inGrid) - std::popcount(turnedGood & inGrid);
      if (bucketRows_ > 0 && col < colLimit_) {
        for (uint64_t moved = (turnedBad | turnedGood) & inGrid; moved != 0; moved &= moved - 1) {
          const int k = std::countr_zero(moved);
          const uint32_t delta = (turnedBad >> k) & 1 ? 1u : ~0u;
          buckets_[static_cast<size_t>((wordStart + k) / bucketRows_)] += delta;
        }
      }
    }
    i += take;
  }
  if (changed) Notify(-1, -1);
}

void VerdictStore::Reserve(int32_t col, int32_t rows) {
  if (col < 0 || rows <= 0) return;
  // Cells grown into read as never reached.
  Grow(col, rows - 1);
  if (bucketRows_ > 0) buckets_.reserve(static_cast<size_t>((int64_t{rows} + bucketRows_ - 1) / bucketRows_));
}

bool VerdictStore::IsReached(int32_t col, int32_t row) const {
  if (col < 0 || row < 0 || static_cast<size_t>(col) >= columns_.size()) return false;
  const std::vector<uint64_t>& words = columns_[static_cast<size_t>(col)].reached;
  const size_t w = static_cast<size_t>(row / kWordBits);
  return w < words.size() && (words[w] & Bit(row)) != 0;
}

bool VerdictStore::IsBad(int32_t col, int32_t row) const {
  if (col < 0 || row < 0 || static_cast<size_t>(col) >= columns_.size()) return false;
  const std::vector<uint64_t>& words = columns_[static_cast<size_t>(col)].bad;
  const size_t w = static_cast<size_t>(row / kWordBits);
  return w < words.size() && (words[w] & Bit(row)) != 0;
}

int64_t VerdictStore::BadCount() const {
  Follow();
  int64_t n = 0;
  const size_t cols = std::min(columns_.size(), static_cast<size_t>(std::max(0, grid_.ColCount())));
  for (size_t c = 0; c < cols; ++c) n += colBad_[c];
  return n;
}

int64_t VerdictStore::BadCount(int32_t col) const {
  Follow();
  if (col < 0 || col >= grid_.ColCount() || static_cast<size_t>(col) >= columns_.size()) return 0;
  return colBad_[static_cast<size_t>(col)];
}

// ---------------------------------------------------------------- search

uint64_t VerdictStore::BadWord(size_t w, int32_t colLimit) const {
  uint64_t word = 0;
  const size_t cols = std::min(columns_.size(), static_cast<size_t>(colLimit));
  for (size_t c = 0; c < cols; ++c) {
    const std::vector<uint64_t>& bits = columns_[c].bad;
    if (w < bits.size()) word |= bits[w];
  }
  return word;
}

int32_t VerdictStore::FirstBadColumn(int32_t row, int32_t fromCol, int32_t colLimit) const {
  for (int32_t c = std::max(0, fromCol); c < colLimit; ++c) {
    if (IsBad(c, row)) return c;
  }
  return -1;
}

int32_t VerdictStore::LastBadColumn(int32_t row, int32_t toCol) const {
  for (int32_t c = toCol; c >= 0; --c) {
    if (IsBad(c, row)) return c;
  }
  return -1;
}

int64_t VerdictStore::FirstBadRow(int64_t from, int64_t to, int32_t colLimit) const {
  int64_t r = from;
  while (r <= to) {
    const size_t b = static_cast<size_t>(r / kBlockRows);
    if (b >= blockBad_.size()) return -1;
    const int64_t blockEnd = static_cast<int64_t>(b + 1) * kBlockRows;  // exclusive
    if (blockBad_[b] != 0) {
      const size_t lastWord = static_cast<size_t>((std::min(to + 1, blockEnd) - 1) / kWordBits);
      for (size_t w = static_cast<size_t>(r / kWordBits); w <= lastWord; ++w) {
        uint64_t word = BadWord(w, colLimit);
        if (static_cast<int64_t>(w) * kWordBits < r) word &= ~(Bit(r) - 1);
        if (word != 0) {
          const int64_t row = static_cast<int64_t>(w) * kWordBits + std::countr_zero(word);
          return row <= to ? row : -1;
        }
      }
    }
    r = blockEnd;
  }
  return -1;
}

int64_t VerdictStore::LastBadRow(int64_t from, int64_t to, int32_t colLimit) const {
  if (blockBad_.empty()) return -1;
  int64_t r = std::min<int64_t>(to, static_cast<int64_t>(blockBad_.size()) * kBlockRows - 1);
  while (r >= from) {
    const size_t b = static_cast<size_t>(r / kBlockRows);
    const int64_t blockStart = static_cast<int64_t>(b) * kBlockRows;
    if (blockBad_[b] != 0) {
      const size_t firstWord = static_cast<size_t>(std::max(from, blockStart) / kWordBits);
      for (size_t w = static_cast<size_t>(r / kWordBits) + 1; w-- > firstWord;) {
        uint64_t word = BadWord(w, colLimit);
        if (static_cast<int64_t>(w + 1) * kWordBits - 1 > r) word &= (Bit(r) << 1) - 1;  // rows up to r
        if (word != 0) {
          const int64_t row = static_cast<int64_t>(w) * kWordBits + 63 - std::countl_zero(word);
          return row >= from ? row : -1;
        }
      }
    }
    r = blockStart - 1;
  }
  return -1;
}

bool VerdictStore::FirstBadAtOrAfter(int32_t row, int32_t col, CellPos& found) const {
  const int32_t cols = grid_.ColCount();
  const int32_t c = FirstBadColumn(row, col, cols);
  if (c >= 0) {
    found = {c, row};
    return true;
  }
  const int64_t r = FirstBadRow(int64_t{row} + 1, int64_t{rowLimit_} - 1, cols);
  if (r < 0) return false;
  found = {FirstBadColumn(static_cast<int32_t>(r), 0, cols), static_cast<int32_t>(r)};
  return true;
}

bool VerdictStore::LastBadAtOrBefore(int32_t row, int32_t col, CellPos& found) const {
  const int32_t cols = grid_.ColCount();
  const int32_t c = LastBadColumn(row, std::min(col, cols - 1));
  if (c >= 0) {
    found = {c, row};
    return true;
  }
  const int64_t r = LastBadRow(0, int64_t{row} - 1, cols);
  if (r < 0) return false;
  found = {LastBadColumn(static_cast<int32_t>(r), cols - 1), static_cast<int32_t>(r)};
  return true;
}

bool VerdictStore::FindBad(CellPos from, bool forward, CellPos& found) const {
  Follow();
  const int32_t cols = grid_.ColCount();
  const int32_t rows = rowLimit_;
  if (cols <= 0 || rows <= 0) return false;
  from.col = std::clamp(from.col, 0, cols - 1);
  from.row = std::clamp(from.row, 0, rows - 1);
  if (forward) {
    const CellPos next = from.col + 1 < cols ? CellPos{from.col + 1, from.row} : CellPos{0, from.row + 1};
    if (next.row < rows && FirstBadAtOrAfter(next.row, next.col, found)) return true;
    return FirstBadAtOrAfter(0, 0, found);
  }
  const CellPos prev = from.col > 0 ? CellPos{from.col - 1, from.row} : CellPos{cols - 1, from.row - 1};
  if (prev.row >= 0 && LastBadAtOrBefore(prev.row, prev.col, found)) return true;
  return LastBadAtOrBefore(rows - 1, cols - 1, found);
}

std::vector<int32_t> VerdictStore::BadRows() const {
  Follow();
  std::vector<int32_t> rows;
  const int32_t cols = grid_.ColCount();
  const int64_t end = rowLimit_;
  if (cols <= 0 || end <= 0) return rows;
  // No more rows than bad cells: one allocation.
  rows.reserve(static_cast<size_t>(std::min<int64_t>(BadCount(), end)));
  const size_t endWord = static_cast<size_t>((end + kWordBits - 1) / kWordBits);
  for (size_t b = 0; b < blockBad_.size() && b * kWordsPerBlock < endWord; ++b) {
    if (blockBad_[b] == 0) continue;
    const size_t lastWord = std::min((b + 1) * kWordsPerBlock, endWord);
    for (size_t w = b * kWordsPerBlock; w < lastWord; ++w) {
      uint64_t word = BadWord(w, cols);
      if (static_cast<int64_t>(w + 1) * kWordBits > end) word &= Bit(end) - 1;  // rows before `end`
      for (; word != 0; word &= word - 1) {
        rows.push_back(static_cast<int32_t>(static_cast<int64_t>(w) * kWordBits + std::countr_zero(word)));
      }
    }
  }
  return rows;
}

bool VerdictStore::FirstBadInRows(int32_t first, int32_t last, CellPos& found) const {
  Follow();
  first = std::max(first, 0);
  last = std::min(last, rowLimit_ - 1);
  if (first > last || !FirstBadAtOrAfter(first, 0, found)) return false;
  return found.row <= last;
}

}  // namespace griddata

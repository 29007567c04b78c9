#include "griddata/editing/cell_search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>


namespace griddata {

namespace {

constexpr std::array<unsigned char, 256> kAsciiLower = [] {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 256; ++b) table[static_cast<size_t>(b)] = static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
  return table;
}();

unsigned char Fold(char c) { return kAsciiLower[static_cast<unsigned char>(c)]; }

// Rows of the view; an identity map shows the grid's rows as they are now.
int32_t ViewRowCount(const StringGrid& grid, const RowMap& rows) {
  return rows.IsIdentity() ? grid.RowCount() : rows.ViewRowCount();
}

ViewBlock CutToView(const ViewBlock& block, const StringGrid& grid, const RowMap& rows) {
  return ViewBlock{std::max(block.left, 0), std::max(block.top, 0), std::min(block.right, grid.ColCount() - 1),
                   std::min(block.bottom, ViewRowCount(grid, rows) - 1)};
}

// The first matching column of a row from column `first` to column `last`,
// walking towards `last`; -1 if none.
int32_t MatchInRow(const StringGrid& grid, int32_t gridRow, const CellMatcher& matcher, int32_t first, int32_t last) {
  const int32_t step = first <= last ? 1 : -1;
  for (int32_t col = first;; col += step) {
    if (matcher.Matches(grid.CellText(col, gridRow))) return col;
    if (col == last) return -1;
  }
}

}  // namespace

CellMatcher::CellMatcher(std::string_view findText, FindOptions options) : find_(findText), options_(options) {
  if (!options_.matchCase) {
    for (char& c : find_) c = static_cast<char>(Fold(c));
  }
}

bool CellMatcher::SameAt(std::string_view cell, size_t at) const {
  if (options_.matchCase) return std::memcmp(cell.data() + at, find_.data(), find_.size()) == 0;
  for (size_t i = 0; i < find_.size(); ++i) {
    if (Fold(cell[at + i]) != static_cast<unsigned char>(find_[i])) return false;
  }
  return true;
}

size_t CellMatcher::FindFrom(std::string_view cell, size_t from) const {
  if (options_.matchCase) return cell.find(find_, from);
  if (cell.size() < find_.size()) return std::string_view::npos;
  const auto first = static_cast<unsigned char>(find_[0]);
  const size_t last = cell.size() - find_.size();
  for (size_t at = from; at <= last; ++at) {
    if (Fold(cell[at]) == first && SameAt(cell, at)) return at;
  }
  return std::string_view::npos;
}

bool CellMatcher::Matches(std::string_view cell) const {
  if (options_.entireCells) return cell.size() == find_.size() && (find_.empty() || SameAt(cell, 0));
  return !find_.empty() && FindFrom(cell, 0) != std::string_view::npos;
}

bool CellMatcher::Replace(std::string_view cell, std::string_view with, std::string& out) const {
  if (options_.entireCells) {
    if (!Matches(cell)) return false;
    out.assign(with);
    return true;
  }
  if (find_.empty()) return false;
  size_t at = FindFrom(cell, 0);
  if (at == std::string_view::npos) return false;
  std::string replaced;
  size_t kept = 0;  // the bytes before `kept` are done
  while (at != std::string_view::npos) {
    replaced.append(cell.substr(kept, at - kept));
    replaced.append(with);
    kept = at + find_.size();
    at = FindFrom(cell, kept);
  }
  replaced.append(cell.substr(kept));
  out = std::move(replaced);
  return true;
}

ViewBlock WholeView(const StringGrid& grid, const RowMap& rows) {
  return ViewBlock{0, 0, grid.ColCount() - 1, ViewRowCount(grid, rows) - 1};
}

bool FindMatchingCell(const StringGrid& grid, const RowMap& rows, const CellMatcher& matcher, const ViewBlock& scope,
                      ViewCell from, bool forward, ViewCell& found) {
  const ViewBlock block = CutToView(scope, grid, rows);
  if (block.IsEmpty() || !matcher.CanMatch()) return false;
  if (!block.Contains(from)) from = forward ? ViewCell{block.right, block.bottom} : ViewCell{block.left, block.top};
  const int32_t step = forward ? 1 : -1;
  const int32_t rowStart = forward ? block.left : block.right;
  const int32_t rowEnd = forward ? block.right : block.left;
  const auto tryRow = [&](int32_t viewRow, int32_t first, int32_t last) {
    const int32_t col = MatchInRow(grid, rows.ToGridRow(viewRow), matcher, first, last);
    if (col >= 0) found = ViewCell{col, viewRow};
    return col >= 0;
  };

  // The rest of the starting row, the other rows in turn round the ends,
  // then the starting row up to `from` itself.
  if (from.col != rowEnd && tryRow(from.viewRow, from.col + step, rowEnd)) return true;
  const int64_t height = static_cast<int64_t>(block.bottom) - block.top + 1;
  int32_t viewRow = from.viewRow;
  for (int64_t visited = 1; visited < height; ++visited) {
    grid.TickProgress(visited, height);
    viewRow += step;
    if (viewRow > block.bottom) viewRow = block.top;
    if (viewRow < block.top) viewRow = block.bottom;
    if (tryRow(viewRow, rowStart, rowEnd)) return true;
  }
  return tryRow(from.viewRow, rowStart, from.col);
}

std::optional<CellChange> ReplaceInCell(StringGrid& grid, const CellMatcher& matcher, std::string_view with,
                                        int32_t col, int32_t row) {
  const std::string_view text = grid.CellText(col, row);
  std::string after;
  if (!matcher.Replace(text, with, after)) return std::nullopt;
  // The grid keeps a text up to its first NUL byte.
  after.resize(CutAtNul(after).size());
  if (after == text) return std::nullopt;
  CellChange change{col, row, std::string(text), std::move(after)};
  grid.SetCells(col, row, change.after);
  return change;
}

int64_t ReplaceAll(CellBatch& batch, const RowMap& rows, const CellMatcher& matcher, std::string_view with,
                   const ViewBlock& scope) {
  const StringGrid& grid = batch.Grid();
  const ViewBlock block = CutToView(scope, grid, rows);
  if (block.IsEmpty() || !matcher.CanMatch()) return 0;
  const int64_t height = static_cast<int64_t>(block.bottom) - block.top + 1;
  int64_t matched = 0;
  std::string after;
  for (int32_t viewRow = block.top; viewRow <= block.bottom; ++viewRow) {
    grid.TickProgress(viewRow - block.top, height);
    const int32_t row = rows.ToGridRow(viewRow);
    for (int32_t col = block.left; col <= block.right; ++col) {
      if (!matcher.Replace(grid.CellText(col, row), with, after)) continue;
      ++matched;
      batch.Write(col, row, after);
    }
  }
  return matched;
}

}  // namespace griddata

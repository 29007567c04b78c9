#include "griddata/editing/change_all.h"

#include <algorithm>
#include <map>
#include <utility>

#include "griddata/editing/field_note.h"

namespace griddata {

std::vector<TextChange> SuggestedChanges(const BadTextTable& table, const CheckTable& checks) {
  std::vector<TextChange> changes;
  for (size_t i = 0; i < table.Size(); ++i) {
    const BadText& entry = table.At(i);
    const CheckedColumn* check = DecidingCheck(checks, entry.col);
    if (check == nullptr) continue;
    if (const auto suggestion = check->rule.Suggest(entry.text)) {
      changes.push_back({entry.col, entry.text, std::string(*suggestion)});
    }
  }
  return changes;
}

std::vector<BadTextTable::Delta> TableDeltas(const std::vector<CellChange>& changed, const VerdictStore& verdicts) {
  std::vector<BadTextTable::Delta> deltas;
  deltas.reserve(changed.size() * 2);
  for (const CellChange& c : changed) {
    deltas.push_back({c.col, c.before, -1});
    if (verdicts.IsBad(c.col, c.row)) deltas.push_back({c.col, c.after, 1});
  }
  return deltas;
}

std::vector<CellChange> ChangeBadTexts(StringGrid& grid, const VerdictStore& verdicts, const RowMap& shown,
                                       const std::vector<TextChange>& changes,
                                       const std::function<void(const CellChange&)>& written) {
  std::map<std::pair<int32_t, std::string_view>, std::string_view> newText;
  std::vector<int32_t> columns;
  for (const TextChange& change : changes) {
    // As the cells will keep it: the undo step and the table's moves hold
    // the stored text, not what followed a NUL byte.
    newText.emplace(std::pair<int32_t, std::string_view>(change.col, change.from), CutAtNul(change.to));
    columns.push_back(change.col);
  }
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());

  std::vector<CellChange> cells;
  ForEachBadCell(grid, verdicts, columns, shown, [&](int32_t col, int32_t row) {
    const std::string_view text = grid.CellText(col, row);
    const auto it = newText.find({col, text});
    if (it == newText.end() || it->second == text) return;
    cells.push_back({col, row, std::string(text), std::string(it->second)});
  });

  size_t done = 0;
  try {
    for (; done < cells.size(); ++done) {
      const CellChange& c = cells[done];
      grid.SetCells(c.col, c.row, c.after);
      if (written) written(c);
      grid.TickProgress(static_cast<int64_t>(done), static_cast<int64_t>(cells.size()));
    }
  } catch (...) {
    // The cell being written when the error came may hold its new text too.
    const size_t last = std::min(done + 1, cells.size());
    for (size_t i = 0; i < last; ++i) {
      const CellChange& c = cells[i];
      grid.SetCells(c.col, c.row, c.before);
      if (written) written(CellChange{c.col, c.row, c.after, c.before});
    }
    throw;
  }
  return cells;
}

std::string StillBadNote(const CheckTable& checks, int32_t col, std::string_view to) {
  const std::string_view stored = CutAtNul(to);
  const CheckedColumn* check = DecidingCheck(checks, col);
  if (check == nullptr || check->rule.Passes(stored)) return {};
  return NoteText(stored) + " would still be bad: " + check->rule.Explain(stored, false, col);
}

}  // namespace griddata

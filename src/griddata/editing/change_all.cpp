#include "griddata/editing/change_all.h"

#include <algorithm>
#include <map>
#include <utility>

#include "griddata/checks/row_evidence.h"
#include "griddata/checks/visible_text.h"

namespace griddata {

namespace {

// Writes the cells in turn; should a write fail, the cells written so far
// get their texts back, `written` is told again, and the error goes on.
void WriteAll(StringGrid& grid, const std::vector<CellChange>& cells,
              const std::function<void(const CellChange&)>& written) {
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
}

}  // namespace

std::vector<CellWrite> SuggestedWrites(const StringGrid& grid, const VerdictStore& verdicts, const CheckTable& checks,
                                       const RowMap& shown) {
  const RowEvidence evidence = RowEvidence::Gather(grid, verdicts, checks);
  std::vector<std::pair<FixLine, std::string>> chosen;
  for (FixLine& line : MakeFixPlan(grid, verdicts, checks, shown, evidence)) {
    if (!line.suggested) continue;
    std::string to = line.to;
    chosen.emplace_back(std::move(line), std::move(to));
  }
  return PlanWrites(grid, verdicts, checks, shown, chosen, evidence);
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
    newText.emplace(std::pair<int32_t, std::string_view>(change.col, change.from), change.to);
    columns.push_back(change.col);
  }
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());

  std::vector<CellChange> cells;
  ForEachBadCell(grid, verdicts, columns, shown, [&](int32_t col, int32_t row) {
    const std::string_view text = grid.CellText(col, row);
    const auto it = newText.find({col, text});
    // As stored: a text ends at its first NUL.
    const std::string_view to = it == newText.end() ? text : CutAtNul(it->second);
    if (to == text) return;
    cells.push_back({col, row, std::string(text), std::string(to)});
  });

  WriteAll(grid, cells, written);
  return cells;
}

std::vector<CellChange> ChangeCells(StringGrid& grid, const std::vector<CellWrite>& writes,
                                    const std::function<void(const CellChange&)>& written) {
  std::vector<CellChange> cells;
  cells.reserve(writes.size());
  for (const CellWrite& w : writes) {
    const std::string_view text = grid.CellText(w.col, w.row);
    const std::string_view to = CutAtNul(w.text);
    if (text != to) cells.push_back({w.col, w.row, std::string(text), std::string(to)});
  }
  WriteAll(grid, cells, written);
  return cells;
}

std::string StillBadNote(const CheckTable& checks, int32_t col, std::string_view to) {
  const CheckedColumn* check = DecidingCheck(checks, col);
  if (check == nullptr || check->rule.Passes(to)) return {};
  return VisibleText(to) + " would still be bad: " + check->rule.Explain(to, false, col);
}

}  // namespace griddata

#include "griddata/editing/change_all.h"

#include <algorithm>
#include <map>
#include <utility>

#include "griddata/checks/row_evidence.h"
#include "griddata/editing/field_note.h"

namespace griddata {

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

void TableDeltas::Move(int32_t col, std::string_view text, int64_t delta) {
  if (lastMove_ == nullptr || lastCol_ != col || lastText_ != text) {
    lastCol_ = col;
    lastText_.assign(text);
    lastMove_ = &moves_[col][lastText_];
  }
  *lastMove_ += delta;
}

void TableDeltas::Changed(int32_t col, std::string_view before, std::string_view after, bool stillBad) {
  Move(col, before, -1);
  if (stillBad) Move(col, after, 1);
}

std::vector<BadTextTable::Delta> TableDeltas::Deltas() const {
  std::vector<BadTextTable::Delta> deltas;
  for (const auto& [col, texts] : moves_) {
    for (const auto& [text, delta] : texts) {
      if (delta != 0) deltas.push_back({col, text, delta});
    }
  }
  return deltas;
}

void ChangeBadTexts(CellBatch& batch, const VerdictStore& verdicts, const RowMap& shown,
                    const std::vector<TextChange>& changes) {
  const StringGrid& grid = batch.Grid();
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

  // Only the places: the texts are read again as they are written.
  std::vector<CellPos> cells;
  ForEachBadCell(grid, verdicts, columns, shown, [&](int32_t col, int32_t row) {
    const std::string_view text = grid.CellText(col, row);
    const auto it = newText.find({col, text});
    if (it != newText.end() && CutAtNul(it->second) != text) cells.push_back({col, row});
  });
  for (size_t done = 0; done < cells.size(); ++done) {
    const CellPos& c = cells[done];
    batch.Write(c.col, c.row, newText.find({c.col, grid.CellText(c.col, c.row)})->second);
    grid.TickProgress(static_cast<int64_t>(done), static_cast<int64_t>(cells.size()));
  }
}

void WriteCells(CellBatch& batch, const std::vector<CellWrite>& writes) {
  for (size_t done = 0; done < writes.size(); ++done) {
    batch.Write(writes[done].col, writes[done].row, writes[done].text);
    batch.Grid().TickProgress(static_cast<int64_t>(done), static_cast<int64_t>(writes.size()));
  }
}

std::string StillBadNote(const CheckTable& checks, int32_t col, std::string_view to) {
  const std::string_view stored = CutAtNul(to);
  const CheckedColumn* check = DecidingCheck(checks, col);
  if (check == nullptr || check->rule.Passes(stored)) return {};
  return NoteText(stored) + " would still be bad: " + check->rule.Explain(stored, false, col);
}

}  // namespace griddata

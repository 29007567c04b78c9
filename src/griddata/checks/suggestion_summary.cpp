#include "griddata/checks/suggestion_summary.h"

#include <algorithm>

#include "griddata/checks/cell_suggestion.h"
#include "griddata/checks/count_format.h"
#include "griddata/checks/fix_plan.h"

namespace griddata {

void SuggestionSummaries::Make(const StringGrid& grid, const VerdictStore& verdicts, const CheckTable& checks,
                               const RowMap& shown) {
  Clear();
  evidence_ = RowEvidence::Gather(grid, verdicts, checks);
  for (const FixLine& line : MakeFixPlan(grid, verdicts, checks, shown, evidence_)) {
    Add(byText_[line.col][line.from], line.suggested, line.to, line.cells);
  }
}

void SuggestionSummaries::Clear() {
  byText_.clear();
  evidence_ = RowEvidence();
}

void SuggestionSummaries::Add(Counts& counts, bool suggested, std::string_view to, int64_t cells) {
  if (!suggested) {
    counts.none = std::max<int64_t>(counts.none + cells, 0);
    return;
  }
  auto it = std::find_if(counts.to.begin(), counts.to.end(), [&](const auto& p) { return p.first == to; });
  if (it == counts.to.end()) {
    if (cells <= 0) return;
    counts.to.emplace_back(std::string(to), cells);
    return;
  }
  it->second += cells;
  if (it->second <= 0) counts.to.erase(it);
}

SuggestionSummaries::Counts* SuggestionSummaries::Find(int32_t col, std::string_view text) {
  const auto column = byText_.find(col);
  if (column == byText_.end()) return nullptr;
  const auto it = column->second.find(std::string(text));
  return it == column->second.end() ? nullptr : &it->second;
}

const SuggestionSummaries::Counts* SuggestionSummaries::Find(int32_t col, std::string_view text) const {
  return const_cast<SuggestionSummaries*>(this)->Find(col, text);
}

void SuggestionSummaries::AdjustCell(const StringGrid& grid, const CheckTable& checks, int32_t col, int32_t row,
                                     std::string_view text, int64_t delta) {
  const CheckedColumn* check = DecidingCheck(checks, col);
  if (check == nullptr || delta == 0) return;
  const CellSuggestion s = SuggestForCell(check->rule, text, evidence_.ForCell(grid, col, row));
  Counts* counts = Find(col, text);
  if (counts == nullptr) {
    if (delta < 0) return;
    counts = &byText_[col][std::string(text)];
  }
  Add(*counts, s.suggested, s.to, delta);
}

std::string SuggestionSummaries::Text(int32_t col, std::string_view text) const {
  const Counts* counts = Find(col, text);
  if (counts == nullptr || counts->to.empty()) return {};
  if (counts->to.size() == 1 && counts->none == 0) return counts->to.front().first;
  std::vector<std::pair<std::string, int64_t>> to = counts->to;
  std::stable_sort(to.begin(), to.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  std::string summary;
  for (const auto& [value, cells] : to) {
    if (!summary.empty()) summary += ", ";
    summary += value + " " + GroupThousands(cells);
  }
  if (counts->none > 0) summary += ", none " + GroupThousands(counts->none);
  return summary;
}

std::optional<std::string> SuggestionSummaries::Sole(int32_t col, std::string_view text) const {
  const Counts* counts = Find(col, text);
  if (counts == nullptr || counts->to.size() != 1 || counts->none > 0) return std::nullopt;
  return counts->to.front().first;
}

}  // namespace griddata

#include "griddata/checks/fix_plan.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include "griddata/checks/bad_texts.h"

namespace griddata {

namespace {

// The suggestion of a text, by its column's check alone.
std::optional<std::string_view> SuggestionOf(const CheckTable& checks, int32_t col, std::string_view text) {
  const CheckedColumn* check = DecidingCheck(checks, col);
  return check != nullptr ? check->rule.Suggest(text) : std::nullopt;
}

}  // namespace

std::vector<FixLine> MakeFixPlan(const StringGrid& grid, const VerdictStore& verdicts, const CheckTable& checks,
                                 const RowMap& shown) {
  BadTextTable table;
  table.Count(grid, verdicts, checks, shown);
  std::vector<FixLine> lines;
  lines.reserve(table.Size());
  for (size_t i = 0; i < table.Size(); ++i) {
    const BadText& e = table.At(i);
    FixLine line{e.col, e.text, {}, false, e.count, {}};
    if (const auto suggestion = SuggestionOf(checks, e.col, e.text)) {
      line.to = *suggestion;
      line.suggested = true;
      line.why = DecidingCheck(checks, e.col)->rule.Hint(e.text);
    } else {
      line.why = BadTextReason(checks, e.col, e.text);
    }
    lines.push_back(std::move(line));
  }
  std::stable_sort(lines.begin(), lines.end(), [](const FixLine& a, const FixLine& b) {
    return std::make_tuple(!a.suggested, -a.cells, a.col, std::string_view(a.from)) <
           std::make_tuple(!b.suggested, -b.cells, b.col, std::string_view(b.from));
  });
  return lines;
}

std::vector<CellWrite> PlanWrites(const StringGrid& grid, const VerdictStore& verdicts, const CheckTable& checks,
                                  const RowMap& shown, const std::vector<std::pair<FixLine, std::string>>& chosen) {
  // A line reaches the cells of its text whose suggestion is its own `to`
  // (or that have none, for a line without one); the first such line wins.
  std::map<std::pair<int32_t, std::string_view>, std::string_view> newText;
  std::vector<int32_t> columns;
  for (const auto& [line, text] : chosen) {
    const auto suggestion = SuggestionOf(checks, line.col, line.from);
    const bool reaches = line.suggested ? suggestion.has_value() && *suggestion == line.to : !suggestion.has_value();
    if (!reaches) continue;
    newText.emplace(std::pair<int32_t, std::string_view>(line.col, line.from), text);
    columns.push_back(line.col);
  }
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());

  std::vector<CellWrite> writes;
  ForEachBadCell(grid, verdicts, columns, shown, [&](int32_t col, int32_t row) {
    const auto it = newText.find({col, grid.CellText(col, row)});
    if (it != newText.end()) writes.push_back({col, row, std::string(it->second)});
  });
  return writes;
}

}  // namespace griddata

#include "griddata/checks/checked_columns.h"

#include "griddata/checks/count_format.h"
#include "griddata/checks/list_suggestion.h"

#include <algorithm>

namespace griddata {

namespace {

std::string ColumnName(int32_t col) { return "column " + std::to_string(col); }

std::string Bytes(size_t n) { return GroupThousands(static_cast<int64_t>(n)) + (n == 1 ? " byte" : " bytes"); }

// "MA, CA or NY" (lastSeparator " or ") or "MA, CA, NY" (", ").
std::string ListOf(std::span<const std::string_view> values, const char* lastSeparator) {
  std::string list;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) list += i + 1 == values.size() ? lastSeparator : ", ";
    list += values[i];
  }
  return list;
}

// "a", "a and b", "a, b and c".
std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

}  // namespace

std::string CheckRule::Explain(std::string_view text, bool passes, int32_t col) const {
  switch (kind) {
    case RuleKind::kMaxLength: {
      const std::string limit = std::to_string(maxBytes);
      if (passes) return "Passes: " + Bytes(text.size()) + " of at most " + limit + ".";
      return "Too long: " + Bytes(text.size()) + "; " + ColumnName(col) + " holds at most " + limit + ".";
    }
    case RuleKind::kInList:
      if (passes) return "Passes: one of " + ListOf(accepted, ", ") + ".";
      return "Not allowed: " + ColumnName(col) + " must be exactly " + ListOf(accepted, " or ") + ".";
  }
  return {};
}

std::optional<std::string_view> CheckRule::Suggest(std::string_view text) const {
  switch (kind) {
    case RuleKind::kMaxLength: return std::nullopt;
    case RuleKind::kInList: return SuggestAcceptedValue(text, accepted);
  }
  return std::nullopt;
}

std::string CheckRule::Hint(std::string_view text) const {
  switch (kind) {
    case RuleKind::kMaxLength: return {};
    case RuleKind::kInList: return ListRuleHint(text, accepted);
  }
  return {};
}

std::string CheckRule::Purpose(int32_t col) const {
  switch (kind) {
    case RuleKind::kMaxLength: return ColumnName(col) + " for length";
    case RuleKind::kInList: return ColumnName(col) + " against the list";
  }
  return {};
}

const CheckedColumn* DecidingCheck(const CheckTable& checks, int32_t col) {
  const CheckedColumn* deciding = nullptr;
  for (const CheckedColumn& check : checks) {
    if (col == check.column) deciding = &check;
  }
  return deciding;
}

std::string CheckedColumnsSentence(const CheckTable& checks) {
  std::vector<int32_t> columns;
  for (const CheckedColumn& check : checks) columns.push_back(check.column);
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  if (columns.empty()) return "No column is checked";
  std::vector<std::string> names;
  for (int32_t col : columns) names.push_back(ColumnName(col));
  names.front()[0] = 'C';
  return Joined(names) + (names.size() == 1 ? " is checked" : " are checked");
}

std::string CheckPurposes(const CheckTable& checks) {
  std::vector<std::string> purposes;
  for (const CheckedColumn& check : checks) purposes.push_back(check.rule.Purpose(check.column));
  return Joined(purposes);
}

}  // namespace griddata

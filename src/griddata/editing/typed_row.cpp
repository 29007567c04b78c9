/*
 * Reads a row number the user typed: blanks are trimmed, both ends must be digits, and digits add
 * up while a group separator is skipped only where a digit stands on each side. Any other
 * character makes it not a row, and a value above the last row stops growing and reads as past the
 * last.
 */
#include "griddata/editing/typed_row.h"

namespace griddata {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view TrimmedRowText(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

TypedRow ReadTypedRow(std::string_view text, std::string_view groupSeparator, int32_t rowCount) {
  text = TrimmedRowText(text);
  if (text.empty() || !IsDigit(text.front()) || !IsDigit(text.back())) return {};
  // With no rows, the last row counts as 0.
  const int64_t last = rowCount > 0 ? rowCount - 1 : 0;
  int64_t value = 0;
  bool past = false;
  for (size_t i = 0; i < text.size();) {
    if (IsDigit(text[i])) {
      // Once past the last row, the value stays past it: no overflow.
      if (!past) value = value * 10 + (text[i] - '0');
      // With rowCount 1500, "1,500" reaches 1500 > 1499, so it is past the last row.
      past = past || value > last;
      ++i;
    } else if (!groupSeparator.empty() && text.substr(i).starts_with(groupSeparator) &&
               IsDigit(text[i - 1]) && i + groupSeparator.size() < text.size() &&
               IsDigit(text[i + groupSeparator.size()])) {
      i += groupSeparator.size();
    } else {
      return {};
    }
  }
  if (past) return {TypedRow::Kind::kPastLast, static_cast<int32_t>(last)};
  return {TypedRow::Kind::kRow, static_cast<int32_t>(value)};
}

}  // namespace griddata

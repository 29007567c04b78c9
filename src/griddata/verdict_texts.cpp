#include "griddata/verdict_texts.h"

#include <string_view>

#include "griddata/prx448_core.h"

namespace griddata {

namespace {

std::string Counted(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "MA, CA or NY" (lastSeparator " or ") or "MA, CA, NY" (", ").
std::string AcceptedList(const char* lastSeparator) {
  std::string list;
  constexpr size_t count = std::size(kAcceptedValues);
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) list += i + 1 == count ? lastSeparator : ", ";
    list += kAcceptedValues[i];
  }
  return list;
}

bool InAcceptedList(std::string_view text) {
  for (std::string_view accepted : kAcceptedValues) {
    if (text == accepted) return true;
  }
  return false;
}

}  // namespace

std::string ExplainCell(const Tprx448Core& core, int32_t col, int32_t row) {
  // With both rules on one column the list check runs last, so its verdict
  // is the one the colours show.
  const bool listRule = col == core.bInListTestedColumn;
  const bool lengthRule = col == core.bLengthTestedInWhichCol;
  if (!listRule && !lengthRule) return {};
  const std::string_view text = core.sgData.CellText(col, row);
  const VerdictStore& verdicts = core.Verdicts();
  if (!verdicts.IsReached(col, row)) return "Not checked yet: no check has reached this cell.";

  const bool shownBad = verdicts.IsBad(col, row);
  const size_t limit = core.bLengthLimitInTestedColumn;
  const bool passes = listRule ? InAcceptedList(text) : text.size() <= limit;
  // Colours from a check of an earlier text (a change that no check followed).
  if (passes == shownBad) {
    return shownBad ? "Marked bad by an earlier check; the text has changed since and passes now."
                    : "Marked good by an earlier check; the text has changed since and fails now.";
  }
  const std::string column = "column " + std::to_string(col);
  if (listRule) {
    if (passes) return "Passes: one of " + AcceptedList(", ") + ".";
    return "Not allowed: " + column + " must be exactly " + AcceptedList(" or ") + ".";
  }
  const std::string bytes = Counted(static_cast<int64_t>(text.size()), "byte", "bytes");
  if (passes) return "Passes: " + bytes + " of at most " + std::to_string(limit) + ".";
  return "Too long: " + bytes + "; " + column + " holds at most " + std::to_string(limit) + ".";
}

std::string BadCountLine(const VerdictStore& verdicts, int32_t colCount) {
  const int64_t total = verdicts.BadCount();
  if (total == 0) return "No bad cells";
  std::string line = Counted(total, "bad cell", "bad cells") + " \xE2\x80\x94 ";  // an em dash
  bool first = true;
  for (int32_t col = 0; col < colCount; ++col) {
    const int64_t n = verdicts.BadCount(col);
    if (n == 0) continue;
    if (!first) line += ", ";
    line += "column " + std::to_string(col) + ": " + std::to_string(n);
    first = false;
  }
  return line;
}

}  // namespace griddata

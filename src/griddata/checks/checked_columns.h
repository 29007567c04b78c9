#pragma once
// The table of checked columns: which column each check reaches, and by
// which rule. The one-cell checks, the column passes, the load's filling
// pass, the explanations of verdicts and every sentence that names the
// checked columns walk this table, so a further checked column is one more
// entry in it (and, for a new kind of rule, one more case in CheckRule).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "griddata/checks/rules.h"

namespace griddata {

enum class RuleKind : uint8_t { kMaxLength, kInList };

struct CheckRule {
  RuleKind kind = RuleKind::kMaxLength;
  uint8_t maxBytes = 0;                        // kMaxLength: the longest text accepted, in bytes
  std::span<const std::string_view> accepted;  // kInList: the accepted texts, compared in order

  static constexpr CheckRule MaxLength(uint8_t bytes) { return {RuleKind::kMaxLength, bytes, {}}; }
  static constexpr CheckRule InList(std::span<const std::string_view> values) { return {RuleKind::kInList, 0, values}; }

  // A switch, not a virtual call: the load's filling pass asks this of every
  // checked cell of every row.
  bool Passes(std::string_view text) const {
    switch (kind) {
      case RuleKind::kMaxLength: return PassesLengthRule(text, maxBytes);
      case RuleKind::kInList: return PassesListRule(text, accepted);
    }
    return false;
  }
  // Why `text`, in column `col`, passes (passes true) or fails this rule:
  // "Passes: 9 bytes of at most 10.", "Not allowed: column 1 must be exactly
  // MA, CA or NY.", ...
  std::string Explain(std::string_view text, bool passes, int32_t col) const;
  // The text that a failing `text` was probably meant to be, if any: the
  // list rule's suggestion (list_suggestion.h). The length rule has none:
  // cutting a text is the user's decision.
  std::optional<std::string_view> Suggest(std::string_view text) const;
  // What is wrong with a failing `text`, to follow Explain's sentence: "It
  // is empty.", "It differs from MA only in case.", "Did you mean NY?";
  // empty when there is nothing to add.
  std::string Hint(std::string_view text) const;
  // What the check of column `col` looks at: "column 2 for length".
  std::string Purpose(int32_t col) const;
};

struct CheckedColumn {
  uint8_t column = 0;
  CheckRule rule;
};

// In the order the checks run. Where two checks reach one column, the last
// one runs last, so its verdict is the one the cell shows.
using CheckTable = std::vector<CheckedColumn>;

// The check whose verdict a cell of column `col` shows; nullptr for a column
// no check reaches. The column is compared as a number, so no index outside
// 0 to 255 matches.
const CheckedColumn* DecidingCheck(const CheckTable& checks, int32_t col);
inline bool IsCheckedColumn(const CheckTable& checks, int32_t col) { return DecidingCheck(checks, col) != nullptr; }

// "Column 1 and column 2 are checked": each checked column once, in
// increasing order.
std::string CheckedColumnsSentence(const CheckTable& checks);
// "column 2 for length and column 1 against the list", in the table's order.
std::string CheckPurposes(const CheckTable& checks);

}  // namespace griddata

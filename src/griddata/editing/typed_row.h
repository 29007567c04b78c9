#pragma once
// A row number as the user types it into the Go to row box: digits, counted
// from 0, maybe grouped with the locale's thousands separator ("1,500") and
// with spaces around them. Read whole, however long: a number too big for
// any integer is still a number past the last row, never the digits that
// happen to fit.

#include <cstdint>
#include <string_view>

namespace griddata {

struct TypedRow {
  enum class Kind {
    kRow,       // a row of the grid: `row`
    kPastLast,  // a number past the last row; `row` is the last row
    kNotARow,   // empty, or not a number of digits (a sign, letters, a fraction)
  };
  Kind kind = Kind::kNotARow;
  int32_t row = 0;
};

// Reads `text` (UTF-8) for a grid of `rowCount` rows, at least 1. A group
// separator counts only between two digits.
TypedRow ReadTypedRow(std::string_view text, std::string_view groupSeparator, int32_t rowCount);

// `text` without the spaces and tabs around it.
std::string_view TrimmedRowText(std::string_view text);

}  // namespace griddata

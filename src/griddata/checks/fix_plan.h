#pragma once
// The plan of fixes that Change All Suggested shows before it changes
// anything: one line for each pair of a bad text and the text its cells are
// to get, counted over the rows shown, and the lines of bad texts that have
// no suggestion, for the user to give one. The plan only reads; the writes
// its chosen lines make are listed by PlanWrites, in reading order.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "griddata/checks/checked_columns.h"
#include "griddata/checks/verdict_store.h"
#include "griddata/editing/row_map.h"
#include "griddata/storage/string_grid.h"

namespace griddata {

struct FixLine {
  int32_t col = 0;
  std::string from;
  std::string to;  // empty when !suggested
  bool suggested = false;
  int64_t cells = 0;  // in the rows shown
  std::string why;    // the text rule's reason, the row's evidence, or why there is none
};

// Lines with a suggestion first, then those without; each group by cells
// (most first), then column, then from.
std::vector<FixLine> MakeFixPlan(const StringGrid& grid, const VerdictStore& verdicts, const CheckTable& checks,
                                 const RowMap& shown);

struct CellWrite {
  int32_t col = 0;
  int32_t row = 0;
  std::string text;
};

// The writes the chosen lines make: each bad cell of the rows shown that a
// line reaches (its column, its text `from`, its suggestion `to`, or none for
// !suggested) gets the paired text (the suggestion, or the text the user
// typed). In reading order.
std::vector<CellWrite> PlanWrites(const StringGrid& grid, const VerdictStore& verdicts, const CheckTable& checks,
                                  const RowMap& shown, const std::vector<std::pair<FixLine, std::string>>& chosen);

}  // namespace griddata

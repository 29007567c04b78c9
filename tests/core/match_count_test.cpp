// The count of matching cells and their columns that the Replace dialog
// shows before Replace All: the scope, the rows shown and the options.

#include <gtest/gtest.h>

#include "griddata/editing/match_count.h"

using namespace griddata;

namespace {

TEST(MatchCount, CountsCellsAndColumnsOfTheScope) {
  StringGrid grid(3, 4);
  // "ca" in parts of cells: column 0 twice, column 2 once; "CA" entire in column 1.
  const char* cells[4][3] = {{"Carla", "CA", "x"}, {"y", "MA", "Cambridge"}, {"ca", "CA", "z"}, {"", "NY", ""}};
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 3; ++c) grid.SetCells(c, r, cells[r][c]);
  RowMap rows;
  rows.SetIdentity(grid.RowCount());
  const ViewBlock whole = WholeView(grid, rows);
  const struct {
    const char* find;
    FindOptions options;
    ViewBlock scope;
    MatchCount expected;
  } cases[] = {
      {"ca", {}, whole, {5, 3}},
      {"ca", {true, false}, whole, {1, 1}},
      {"CA", {false, true}, whole, {3, 2}},
      {"ca", {}, ViewBlock{1, 0, 1, 3}, {2, 1}},  // one column
      {"", {false, true}, whole, {2, 2}},         // the empty cells
      {"", {}, whole, {0, 0}},                    // nothing to find
      {"ca", {}, ViewBlock{1, 0, 0, 3}, {0, 0}},  // an empty block
  };
  for (const auto& c : cases) EXPECT_EQ(CountMatchingCells(grid, rows, CellMatcher(c.find, c.options), c.scope), c.expected) << c.find;

  // Only the rows shown: rows 1 and 3.
  rows.SetRows({1, 3});
  EXPECT_EQ(CountMatchingCells(grid, rows, CellMatcher("ca", {}), WholeView(grid, rows)), (MatchCount{1, 1}));
}

}  // namespace

// Writing a list of cells as one change: what each changed cell held and
// holds, cells already holding their text left out, a text cut at its NUL
// as the grid keeps it, and every cell taken back when a write fails.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "griddata/checks/fix_plan_lines.h"
#include "griddata/editing/cell_writes.h"
#include "griddata/grid_error.h"
#include "griddata/storage/string_grid.h"

using namespace griddata;

namespace {

void FillColumn1(StringGrid& grid, const std::vector<std::string>& texts) {
  grid.SetColCount(3);
  grid.SetRowCount(static_cast<int32_t>(texts.size()));
  for (size_t r = 0; r < texts.size(); ++r) grid.SetCells(1, static_cast<int32_t>(r), texts[r]);
}

std::string Texts(const StringGrid& grid) {
  std::string out;
  for (int32_t r = 0; r < grid.RowCount(); ++r) out += std::string(grid.CellText(1, r)) + ";";
  return out;
}

}  // namespace

TEST(WriteCells, ReturnsTheChangedCellsOnlyWithTheTextTheGridKeeps) {
  StringGrid grid(3, 1);
  FillColumn1(grid, {"ma", "MA", "N.Y.", "x"});
  std::vector<CellPos> told;
  const std::vector<CellChange> done =
      WriteCells(grid, {{1, 0, "MA"}, {1, 1, "MA"}, {1, 2, std::string("NY\0junk", 7)}, {1, 3, std::string("x\0y", 3)}},
                 [&](const CellChange& c) { told.push_back({c.col, c.row}); });
  EXPECT_EQ(Texts(grid), "MA;MA;NY;x;");
  ASSERT_EQ(done.size(), 2u);  // row 1 held MA already; row 3 keeps "x"
  EXPECT_EQ(done[0].before + ">" + done[0].after, "ma>MA");
  EXPECT_EQ(done[1].before + ">" + done[1].after, "N.Y.>NY");
  EXPECT_EQ(told, (std::vector<CellPos>{{1, 0}, {1, 2}}));
}

TEST(WriteCells, AFailureAtAnyWriteTakesEveryCellBack) {
  for (int failAt = 1; failAt <= 3; ++failAt) {
    StringGrid grid(3, 1);
    FillColumn1(grid, {"a", "b", "c"});
    int calls = 0;
    std::vector<std::string> toldBack;
    EXPECT_THROW(WriteCells(grid, {{1, 0, "A"}, {1, 1, "B"}, {1, 2, "C"}},
                            [&](const CellChange& c) {
                              if (++calls == failAt) throw GridError("no room");
                              if (calls > failAt) toldBack.push_back(c.after);
                            }),
                 GridError)
        << failAt;
    EXPECT_EQ(Texts(grid), "a;b;c;") << failAt;
    // Each cell written, the failing one too, is told of its old text again.
    EXPECT_EQ(toldBack.size(), static_cast<size_t>(failAt)) << failAt;
  }
}

TEST(FixPlanLines, TabSeparatedWithTheTextsQuotedWhereTheyMustBe) {
  const std::vector<FixLine> lines = {
      {1, "ma", "MA", true, 1204, "It differs from MA only in case."},
      {2, "Spring\tfields", "", false, 3, "Too long: 13 bytes; column 2 holds at most 10."},
      {1, "say \"hi\"", "NY", true, 1, "typed"},
  };
  EXPECT_EQ(FixPlanLines(lines),
            "1\tma\tMA\t1204\tIt differs from MA only in case.\r\n"
            "2\t\"Spring\tfields\"\t\t3\tToo long: 13 bytes; column 2 holds at most 10.\r\n"
            "1\t\"say \"\"hi\"\"\"\tNY\t1\ttyped\r\n");
}

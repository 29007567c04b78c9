// The list of bad cells that the grid's context menu copies: row, column,
// text and reason, in reading order, counted as the count line counts.

#include <gtest/gtest.h>

#include "griddata/checks/bad_cell_list.h"
#include "griddata/prx448_core.h"

using namespace griddata;

TEST(BadCellList, OneLinePerBadCellWithItsReason) {
  Tprx448Core core;
  core.InitGridData();
  core.sgData.SetRowCount(30);
  core.sgData.SetColCount(7);
  for (int32_t r = 0; r < 30; ++r) core.sgData.SetCells(1, r, "MA");
  core.sgData.SetCells(1, 2, "TX");
  core.sgData.SetCells(2, 2, "Piñon Hills");
  // Past the colour tables; a tab and quotes in the text.
  core.sgData.SetCells(1, 27, "say \"hi\"\tthere");
  core.CheckDataLength(2, 10);
  core.CheckDataInList(1);
  EXPECT_EQ(BadCellList(core),
            "2\t1\tTX\tNot allowed: column 1 must be exactly MA, CA or NY.\r\n"
            "2\t2\tPiñon Hills\tToo long: 12 bytes; column 2 holds at most 10.\r\n"
            "27\t1\t\"say \"\"hi\"\"\tthere\"\tNot allowed: column 1 must be exactly MA, CA or NY.\r\n");
  core.SetCellFgBg(1, 2, kClFgOK, kClBgOK);
  core.SetCellFgBg(2, 2, kClFgOK, kClBgOK);
  core.SetCellFgBg(1, 27, kClFgOK, kClBgOK);
  EXPECT_EQ(BadCellList(core), "");
}

// The explanation of a checked cell's verdict and the count line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "griddata/prx448_core.h"
#include "griddata/checks/verdict_texts.h"

using namespace griddata;

namespace {

struct Texts : ::testing::Test {
  Texts() {
    core.InitGridData();
    core.sgData.SetRowCount(30);
    core.sgData.SetColCount(7);
  }
  std::string Explain(int32_t col, int32_t row, const std::string& text) {
    core.sgData.StoreEditorText(col, row, text);
    core.RecheckEditedCell(col, row);
    return ExplainCell(core, col, row);
  }
  Tprx448Core core;
};

}  // namespace

TEST_F(Texts, ExplainsTheVerdictShown) {
  struct ExplainCase {
    int32_t col;
    int32_t row;
    std::string text;
    std::string expected;
  };
  const std::vector<ExplainCase> cases = {
      {2, 0, "Piñon Hills", "Too long: 12 bytes; column 2 holds at most 10."},
      {2, 1, "La Cañada", "Passes: 10 bytes of at most 10."},
      {2, 2, "Boston", "Passes: 6 bytes of at most 10."},
      {2, 3, "", "Passes: 0 bytes of at most 10."},
      {2, 4, "x", "Passes: 1 byte of at most 10."},
      {2, 5, "0123456789A", "Too long: 11 bytes; column 2 holds at most 10."},
      {2, 27, "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", "Too long: 12 bytes; column 2 holds at most 10."},
      {2, 6, std::string(1234, 'x'), "Too long: 1,234 bytes; column 2 holds at most 10."},
      {1, 0, "MA", "Passes: one of MA, CA, NY."},
      {1, 1, "NY", "Passes: one of MA, CA, NY."},
      {1, 2, "ma", "Not allowed: column 1 must be exactly MA, CA or NY. It differs from MA only in case."},
      {1, 3, "", "Not allowed: column 1 must be exactly MA, CA or NY. It is empty."},
      {1, 28, "MA ", "Not allowed: column 1 must be exactly MA, CA or NY. Did you mean MA?"},
      {0, 0, "anything", ""},
      {5, 0, "0123456789A", ""},
  };
  for (const ExplainCase& tc : cases) {
    EXPECT_EQ(Explain(tc.col, tc.row, tc.text), tc.expected) << tc.col << "," << tc.row << " " << tc.text;
  }
}

TEST_F(Texts, ReadsTheRuleSettings) {
  core.bLengthLimitInTestedColumn = 5;
  EXPECT_EQ(Explain(2, 0, "Boston"), "Too long: 6 bytes; column 2 holds at most 5.");
  EXPECT_EQ(Explain(2, 1, "Bosto"), "Passes: 5 bytes of at most 5.");
  core.bLengthTestedInWhichCol = 4;
  core.bInListTestedColumn = 3;
  EXPECT_EQ(Explain(4, 0, "Boston"), "Too long: 6 bytes; column 4 holds at most 5.");
  EXPECT_EQ(Explain(3, 0, "TX"), "Not allowed: column 3 must be exactly MA, CA or NY.");
  EXPECT_EQ(ExplainCell(core, 2, 0), "");
  // Both rules on one column: the list check runs last and decides the colours.
  core.bInListTestedColumn = 4;
  EXPECT_EQ(Explain(4, 1, "CA"), "Passes: one of MA, CA, NY.");
  EXPECT_EQ(Explain(4, 2, "short"), "Not allowed: column 4 must be exactly MA, CA or NY.");
}

TEST_F(Texts, NeverContradictsTheColours) {
  // Before any check every cell shows the good colours: not checked yet.
  core.sgData.SetCells(1, 0, "TX");
  EXPECT_EQ(ExplainCell(core, 1, 0), "Not checked yet: no check has reached this cell.");
  EXPECT_EQ(ExplainCell(core, 2, 29), "Not checked yet: no check has reached this cell.");
  // A text changed after its check keeps the colours of the check.
  core.CheckOneCellDataInList(1, 0);
  core.sgData.SetCells(1, 0, "CA");
  EXPECT_EQ(ExplainCell(core, 1, 0), "Marked bad by an earlier check; the text has changed since and passes now.");
  core.CheckOneCellDataInList(1, 0);
  core.sgData.SetCells(1, 0, "XX");
  EXPECT_EQ(ExplainCell(core, 1, 0), "Marked good by an earlier check; the text has changed since and fails now.");
}

TEST_F(Texts, CountLine) {
  EXPECT_EQ(BadCountLine(core.Verdicts(), 7), "No bad cells");
  core.SetCellFgBg(1, 3, kClFgBad, kClBgBad);
  EXPECT_EQ(BadCountLine(core.Verdicts(), 7), "1 bad cell \xE2\x80\x94 column 1: 1");
  core.SetCellFgBg(1, 28, kClFgBad, kClBgBad);
  core.SetCellFgBg(2, 0, kClFgBad, kClBgBad);
  EXPECT_EQ(BadCountLine(core.Verdicts(), 7), "3 bad cells \xE2\x80\x94 column 1: 2, column 2: 1");
  core.SetCellFgBg(1, 3, kClFgOK, kClBgOK);
  core.SetCellFgBg(1, 28, kClFgOK, kClBgOK);
  EXPECT_EQ(BadCountLine(core.Verdicts(), 7), "1 bad cell \xE2\x80\x94 column 2: 1");
}

TEST_F(Texts, CountLineGroupsThousandsWithTheSeparatorGiven) {
  core.sgData.SetRowCount(1500);
  for (int32_t row = 0; row < 1200; ++row) core.SetCellFgBg(1, row, kClFgBad, kClBgBad);
  core.SetCellFgBg(2, 0, kClFgBad, kClBgBad);
  EXPECT_EQ(BadCountLine(core.Verdicts(), 7), "1,201 bad cells \xE2\x80\x94 column 1: 1,200, column 2: 1");
  EXPECT_EQ(BadCountLine(core.Verdicts(), 7, "."), "1.201 bad cells \xE2\x80\x94 column 1: 1.200, column 2: 1");
}

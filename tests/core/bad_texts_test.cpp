// The distinct texts of the bad cells, their counts and order, the moves of
// one count, and Change All / Change All Suggested with their undo step.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "batch_support.h"
#include "griddata/checks/bad_texts.h"
#include "griddata/checks/visible_text.h"
#include "griddata/editing/change_all.h"
#include "griddata/editing/edit_history.h"
#include "griddata/grid_error.h"
#include "griddata/prx448_core.h"

using namespace griddata;
using testing_fakes::WrittenBy;

namespace {

// Column 1 from `states`, column 2 from `cities`, one row each, checked.
class Checked : public ::testing::Test {
 protected:
  void Fill(const std::vector<std::string>& states, const std::vector<std::string>& cities = {}) {
    core.InitGridData();
    core.sgData.SetColCount(7);
    core.sgData.SetRowCount(static_cast<int32_t>(std::max(states.size(), cities.size())));
    for (size_t r = 0; r < states.size(); ++r) core.sgData.SetCells(1, static_cast<int32_t>(r), states[r]);
    for (size_t r = 0; r < cities.size(); ++r) core.sgData.SetCells(2, static_cast<int32_t>(r), cities[r]);
    Recheck();
  }
  void Recheck() {
    core.CheckDataLength(2, 10);
    core.CheckDataInList(1);
  }
  // "col:text:count" for each entry, in order.
  std::vector<std::string> Entries(const RowMap* shown = nullptr) {
    RowMap all;
    all.SetIdentity(core.sgData.RowCount());
    table.Count(core.sgData, core.Verdicts(), core.CheckedColumns(), shown != nullptr ? *shown : all);
    return Listed();
  }
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < table.Size(); ++i) {
      const BadText& e = table.At(i);
      out.push_back(std::to_string(e.col) + ":" + e.text + ":" + std::to_string(e.count));
    }
    return out;
  }
  RowMap AllRows() const {
    RowMap all;
    all.SetIdentity(core.sgData.RowCount());
    return all;
  }
  // Change All through a batch of its own: what each changed cell held and
  // holds now.
  std::vector<CellChange> ChangeAll(const RowMap& shown, const std::vector<TextChange>& changes,
                                    const std::function<void(const CellChange&)>& told = {}) {
    return testing_fakes::WrittenBy(
        core.sgData, [&](CellBatch& batch) { ChangeBadTexts(batch, core.Verdicts(), shown, changes); }, told);
  }

  Tprx448Core core;
  BadTextTable table;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(Checked, CountsEachBadTextByCountThenColumnThenBytes) {
  Fill({"ma", "MA", "Ma", "ma", "", "TX", "", "ma", "Ma", "N.Y."},
       {"Boston", "Springfields", "", "Springfields", "Agawam", "Northampton", "x", "", "", "Springfields"});
  EXPECT_EQ(Entries(), (Strings{"1:ma:3", "2:Springfields:3", "1::2", "1:Ma:2", "1:N.Y.:1", "1:TX:1",
                                "2:Northampton:1"}));
  EXPECT_EQ(table.Cells(), 13);
  EXPECT_EQ(table.IndexOf(1, "Ma"), 3);
  EXPECT_EQ(table.IndexOf(1, "CA"), -1);
}

TEST_F(Checked, RawBytesAndManyDistinctTextsAreTheirOwnEntries) {
  Strings states;
  for (int i = 0; i < 5000; ++i) states.push_back(std::string("x").append(std::to_string(i)));
  states.push_back("M\xC1");  // Windows-1252, not UTF-8
  states.push_back("M\xC1");
  states.push_back("M\xC3\x81");
  Fill(states);
  const Strings entries = Entries();
  ASSERT_EQ(entries.size(), 5002u);
  EXPECT_EQ(entries[0], "1:M\xC1:2");
  EXPECT_EQ(entries[1], "1:M\xC3\x81:1");
  EXPECT_EQ(VisibleText("M\xC1"), "M\xEF\xBF\xBD");  // U+FFFD, as the grid paints it
}

TEST_F(Checked, ANarrowedViewCountsOnlyItsRows) {
  Fill({"ma", "ma", "TX", "ma", "TX"});
  RowMap some;
  some.SetRows({1, 2, 4});
  EXPECT_EQ(Entries(&some), (Strings{"1:TX:2", "1:ma:1"}));
}

// Ties of count sort by bytes, unsigned, whatever the texts share: a text
// that begins another comes first, and bytes past the eighth decide too.
TEST_F(Checked, TiesSortByTheirBytesPastAnyCommonBeginning) {
  Fill({"Massachusetts2", "Massachusetts1", "Massachu", "Massach", "\xC3\xA9t\xC3\xA9", "MASSACHUSETTS", "Massachu\x01"});
  EXPECT_EQ(Entries(), (Strings{"1:MASSACHUSETTS:1", "1:Massach:1", "1:Massachu:1", "1:Massachu\x01:1",
                                "1:Massachusetts1:1", "1:Massachusetts2:1", "1:\xC3\xA9t\xC3\xA9:1"}));
}

TEST_F(Checked, AnAdjustMovesOneEntryAsPlanned) {
  Fill({"ma", "ma", "ma", "TX", "TX", "N.Y."});
  EXPECT_EQ(Entries(), (Strings{"1:ma:3", "1:TX:2", "1:N.Y.:1"}));
  struct Step {
    const char* text;
    int64_t delta;
    int64_t from, to;
    Strings after;
  };
  const Step steps[] = {
      {"N.Y.", 1, 2, 1, {"1:ma:3", "1:N.Y.:2", "1:TX:2"}},  // ties by bytes: N before T
      {"N.Y.", 1, 1, 0, {"1:N.Y.:3", "1:ma:3", "1:TX:2"}},  // and before m
      {"N.Y.", 1, 0, 0, {"1:N.Y.:4", "1:ma:3", "1:TX:2"}},
      {"ny", 1, -1, 3, {"1:N.Y.:4", "1:ma:3", "1:TX:2", "1:ny:1"}},
      {"N.Y.", -3, 0, 2, {"1:ma:3", "1:TX:2", "1:N.Y.:1", "1:ny:1"}},
      {"TX", -2, 1, -1, {"1:ma:3", "1:N.Y.:1", "1:ny:1"}},
  };
  for (const Step& s : steps) {
    const BadTextTable::Move move = table.Plan(1, s.text, s.delta);
    EXPECT_EQ(move.from, s.from) << s.text;
    EXPECT_EQ(move.to, s.to) << s.text;
    table.Adjust(1, s.text, s.delta);
    EXPECT_EQ(Listed(), s.after) << s.text;
  }
  EXPECT_EQ(table.Cells(), 5);
}

// After Change All and Change All Suggested, the table moved by the changed
// cells is the table a fresh count gives: texts gone, texts still bad (MX),
// texts that join an entry already there (ma to N.Y.) and new ones.
TEST_F(Checked, TheTableMovedByAChangeIsAFreshCount) {
  struct Case {
    const char* name;
    std::vector<TextChange> changes;  // empty: the suggested ones
  };
  const Case cases[] = {
      {"to a good text", {{1, "ma", "MA"}}},
      {"to a text still bad", {{1, "ma", "MX"}}},
      {"to a text already counted", {{1, "ma", "N.Y."}}},
      {"two texts to one", {{1, "ma", "Q"}, {1, "TX", "Q"}}},
      {"to a text cut at its NUL byte", {{1, "ma", std::string("MX\0y", 4)}}},
      {"suggested", {}},
  };
  for (const Case& c : cases) {
    Fill({"ma", "Ma", "ma", "TX", "N.Y.", "ma", "ny", "CA", "Ma"}, {"Springfields", "ma"});
    Entries();
    TableDeltas deltas;
    const WriteSource source = [&](CellBatch& batch) {
      if (c.changes.empty()) {
        WriteCells(batch, SuggestedWrites(core.sgData, core.Verdicts(), core.CheckedColumns(), AllRows()));
      } else {
        ChangeBadTexts(batch, core.Verdicts(), AllRows(), c.changes);
      }
    };
    const std::vector<CellChange> done = WrittenBy(core.sgData, source, [&](const CellChange& w) {
      core.RecheckEditedCell(w.col, w.row);
      deltas.Changed(w.col, w.before, w.after, core.Verdicts().IsBad(w.col, w.row));
    });
    ASSERT_FALSE(done.empty()) << c.name;
    table.AdjustAll(deltas.Deltas());
    const Strings moved = Listed();
    const int64_t movedCells = table.Cells();
    EXPECT_EQ(moved, Entries()) << c.name;
    EXPECT_EQ(movedCells, table.Cells()) << c.name;
  }
}

TEST_F(Checked, ChangeAllWritesOnlyTheBadCellsOfThatTextAsOneUndoStep) {
  Fill({"ma", "MA", "ma ", "ma", "TX"}, {"ma", "", "", "", ""});
  EditHistory history;
  std::vector<CellPos> rechecked;
  std::vector<CellChange> changes = ChangeAll(AllRows(), {{1, "ma", "MA"}}, [&](const CellChange& c) {
    core.RecheckEditedCell(c.col, c.row);
    rechecked.push_back({c.col, c.row});
  });
  EXPECT_EQ(rechecked, (std::vector<CellPos>{{1, 0}, {1, 3}}));  // not "ma " nor column 2's "ma"
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(core.sgData.Cells(1, 3), "MA");
  EXPECT_FALSE(core.Verdicts().IsBad(1, 3));
  EXPECT_EQ(core.sgData.Cells(1, 2), "ma ");
  history.AddStep(core.sgData, changes);
  ASSERT_NE(history.Undo(core.sgData), nullptr);
  EXPECT_EQ(core.sgData.Cells(1, 0), "ma");
  EXPECT_EQ(core.sgData.Cells(1, 3), "ma");
  EXPECT_EQ(history.UndoSteps(), 0u);
}

TEST_F(Checked, ChangeAllSuggestedGivesEveryCellWithASuggestionIt) {
  Fill({"ma", "N.Y.", "TX", "", "cx", "NA", "Ma", "CA"}, {"Springfields"});
  const std::vector<CellWrite> suggested = SuggestedWrites(core.sgData, core.Verdicts(), core.CheckedColumns(), AllRows());
  ASSERT_EQ(suggested.size(), 3u);  // ma, N.Y., Ma; not TX, the empty text, cx, NA nor the long city
  std::vector<CellChange> changes = WrittenBy(
      core.sgData, [&](CellBatch& batch) { WriteCells(batch, suggested); },
      [&](const CellChange& c) { core.RecheckEditedCell(c.col, c.row); });
  EXPECT_EQ(changes.size(), 3u);
  EXPECT_EQ(core.sgData.Rows(0)[1] + core.sgData.Rows(1)[1] + core.sgData.Rows(4)[1] + core.sgData.Rows(6)[1],
            "MANYcxMA");
  EXPECT_EQ(core.Verdicts().BadCount(1), 4);  // TX, empty, cx, NA
  EXPECT_EQ(Entries(), (Strings{"1::1", "1:NA:1", "1:TX:1", "1:cx:1", "2:Springfields:1"}));
}

TEST_F(Checked, AChangedTextEndsAtItsNulAsEveryStoredText) {
  Fill({"ma", "ma"});
  Entries();
  TableDeltas deltas;
  const std::vector<CellChange> changes = ChangeAll(AllRows(), {{1, "ma", std::string("ZZ\0QQ", 5)}}, [&](const CellChange& c) {
    core.RecheckEditedCell(c.col, c.row);
    deltas.Changed(c.col, c.before, c.after, core.Verdicts().IsBad(c.col, c.row));
  });
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].after, "ZZ");
  table.AdjustAll(deltas.Deltas());
  EXPECT_EQ(Listed(), (Strings{"1:ZZ:2"}));
  const std::vector<CellWrite> again{{1, 0, std::string("ZZ\0x", 4)}};
  EXPECT_TRUE(WrittenBy(core.sgData, [&](CellBatch& batch) { WriteCells(batch, again); }).empty());  // already ZZ
}

TEST_F(Checked, ChangeAllInANarrowedViewLeavesOtherRows) {
  Fill({"ma", "ma", "ma"});
  RowMap some;
  some.SetRows({0, 2});
  EXPECT_EQ(ChangeAll(some, {{1, "ma", "CA"}}).size(), 2u);
  EXPECT_EQ(core.sgData.Cells(1, 1), "ma");
}

TEST_F(Checked, AFailedChangeAllPutsBackWhatItWrote) {
  Fill({"ma", "ma", "ma"});
  int calls = 0;
  EXPECT_THROW(ChangeAll(AllRows(), {{1, "ma", "MA"}},
                         [&](const CellChange& c) {
                           if (++calls == 2) throw GridError("no room");
                           core.RecheckEditedCell(c.col, c.row);
                         }),
               GridError);
  for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(core.sgData.Cells(1, r), "ma") << r;
}

TEST_F(Checked, ShowRowsAndNextCellFollowTheBadCellsOfATextInTheRowsShown) {
  Fill({"ma", "TX", "MA", "ma", "TX", "ma"}, {"", "", "Springfields"});
  EXPECT_EQ(RowsHoldingBadTexts(core.sgData, core.Verdicts(), AllRows(), {{1, "TX"}, {2, "Springfields"}}),
            (std::vector<int32_t>{1, 2, 4}));
  RowMap some;
  some.SetRows({1, 3, 5});
  EXPECT_EQ(RowsHoldingBadTexts(core.sgData, core.Verdicts(), some, {{1, "ma"}}), (std::vector<int32_t>{3, 5}));
  // View rows; from -1 the first; wrapping; the start itself last.
  EXPECT_EQ(NextBadCellHolding(core.sgData, core.Verdicts(), AllRows(), 1, "ma", -1, true).value_or(-9), 0);
  EXPECT_EQ(NextBadCellHolding(core.sgData, core.Verdicts(), AllRows(), 1, "ma", 0, true).value_or(-9), 3);
  EXPECT_EQ(NextBadCellHolding(core.sgData, core.Verdicts(), AllRows(), 1, "ma", 5, true).value_or(-9), 0);
  EXPECT_EQ(NextBadCellHolding(core.sgData, core.Verdicts(), AllRows(), 1, "ma", 0, false).value_or(-9), 5);
  EXPECT_EQ(NextBadCellHolding(core.sgData, core.Verdicts(), some, 1, "ma", 1, true).value_or(-9), 2);
  EXPECT_EQ(NextBadCellHolding(core.sgData, core.Verdicts(), some, 1, "TX", 0, true).value_or(-9), 0);
  EXPECT_FALSE(NextBadCellHolding(core.sgData, core.Verdicts(), AllRows(), 1, "MA", -1, true).has_value());
}

TEST(VisibleText, SpacesAndCharactersThatDrawNothingShow) {
  EXPECT_EQ(VisibleText(""), "(empty)");
  EXPECT_EQ(VisibleText("MA "), "MA\xE2\x90\xA3");
  EXPECT_EQ(VisibleText("a\tb"), "a\xE2\x90\x89" "b");
  EXPECT_EQ(VisibleText("\xC2\xA0"), "\xE2\x8D\xBD");
  EXPECT_EQ(VisibleText("M\xE2\x80\x8B" "A"), "M<U+200B>A");
  EXPECT_EQ(VisibleText("Piñon"), "Piñon");
}

TEST(StillBadNote, SaysWhyTheNewTextWouldFail) {
  Tprx448Core core;
  core.InitGridData();
  EXPECT_EQ(StillBadNote(core.CheckedColumns(), 1, "MX"),
            "MX would still be bad: Not allowed: column 1 must be exactly MA, CA or NY.");
  EXPECT_EQ(StillBadNote(core.CheckedColumns(), 1, ""),
            "(empty) would still be bad: Not allowed: column 1 must be exactly MA, CA or NY.");
  EXPECT_EQ(StillBadNote(core.CheckedColumns(), 2, "Springfields"),
            "Springfields would still be bad: Too long: 12 bytes; column 2 holds at most 10.");
  EXPECT_EQ(StillBadNote(core.CheckedColumns(), 1, "MA"), "");
  EXPECT_EQ(StillBadNote(core.CheckedColumns(), 0, "anything"), "");
}

TEST_F(Checked, CopiedLinesHoldColumnTextCountReasonAndSuggestion) {
  Fill({"ma", "ma", "", "a\tb"}, {"Springfields"});
  Entries();
  EXPECT_EQ(BadTextLines(table, {0, 1, 2, 3}, core.CheckedColumns()),
            "1\tma\t2\tNot allowed: column 1 must be exactly MA, CA or NY. It differs from MA only in case.\tMA\r\n"
            "1\t\t1\tNot allowed: column 1 must be exactly MA, CA or NY. It is empty.\t\r\n"
            "1\t\"a\tb\"\t1\tNot allowed: column 1 must be exactly MA, CA or NY.\t\r\n"
            "2\tSpringfields\t1\tToo long: 12 bytes; column 2 holds at most 10.\t\r\n");
}

// Loading and saving real files in a temporary directory, with the failures
// made real: nothing may be lost when a load or a save fails. What holds on
// every system; each system's own file behaviour is in load_save_posix_test
// and load_save_windows_test.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/files_fixture.h"
#include "griddata/format/file_format.h"
#include "griddata/grid_error.h"
#include "griddata/prx448_core.h"

using namespace griddata;
using namespace testing_fakes;
using namespace std::string_literals;

TEST_F(Files, ThreeLinesIntoTheStartingGrid) {
  Load("in.txt", "a1,b1,c1\r\na2,b2,c2\r\na3,b3,c3\r\n");
  ASSERT_EQ(core.sgData.RowCount(), 3);
  ASSERT_EQ(core.sgData.ColCount(), 7);
  for (int32_t r = 0; r < 3; ++r) {
    const std::string n = std::to_string(r + 1);
    EXPECT_EQ(core.sgData.Rows(r), (std::vector<std::string>{"a" + n, "b" + n, "c" + n, "", "", "", ""}));
  }
  EXPECT_TRUE(view.Count(ViewEvent::kAll) > 0);
}

TEST_F(Files, CellsTheFileDoesNotReachKeepTheirText) {
  Load("in.txt", "a,b,c,d,e,f,g\r\nh,i,j\r\n");
  Load("in.txt", "1,2,3\r\n4\r\n");
  EXPECT_EQ(core.sgData.Rows(0), (std::vector<std::string>{"1", "2", "3", "d", "e", "f", "g"}));
  EXPECT_EQ(core.sgData.Rows(1), (std::vector<std::string>{"4", "i", "j", "", "", "", ""}));
  core.sgData.StoreEditorText(5, 0, "typed");
  core.sgData.StoreEditorText(4, 1, "also");
  core.LoadFileToStringGrid(Path("in.txt"));
  EXPECT_EQ(core.sgData.Cells(5, 0), "typed");
  EXPECT_EQ(core.sgData.Cells(4, 1), "also");
  EXPECT_EQ(core.sgData.Cells(0, 1), "4");
}

TEST_F(Files, EmptyFileKeepsTheRowsEmptiesTheCells) {
  MakeBusyGrid();
  Load("empty.txt", "");
  EXPECT_EQ(core.sgData.RowCount(), 5);
  EXPECT_EQ(core.sgData.ColCount(), 7);

  Tprx448Core fresh;
  ASSERT_TRUE(WriteBytes(Path("empty.txt"), "")) << Path("empty.txt");
  fresh.LoadFileToStringGrid(Path("empty.txt"));
  ASSERT_EQ(fresh.sgData.RowCount(), 10);
  ASSERT_EQ(fresh.sgData.ColCount(), 7);
  for (int32_t r = 0; r < 10; ++r)
    for (int32_t c = 0; c < 7; ++c) EXPECT_FALSE(fresh.sgData.IsWritten(c, r));
  for (int32_t r = 0; r < 5; ++r)
    for (int32_t c = 0; c < 7; ++c) EXPECT_EQ(core.sgData.Cells(c, r), "");
}

TEST_F(Files, ThirtyLinesThirtyRows) {
  std::string bytes;
  for (int i = 0; i < 30; ++i) bytes += "row" + std::to_string(i) + ",MA\n";
  Load("in.txt", bytes);
  ASSERT_EQ(core.sgData.RowCount(), 30);
  EXPECT_EQ(core.sgData.Cells(0, 29), "row29");
  core.CheckDataInList(1);
  EXPECT_EQ(core.CellBg(1, 29), kClBgOK);
}

TEST_F(Files, SixCommasLoadSevenCommasFail) {
  Load("six.txt", "x\r\n,,,,,,\r\n");
  EXPECT_EQ(core.sgData.RowCount(), 2);
  const GridSnapshot before = Snapshot(core);
  ASSERT_TRUE(WriteBytes(Path("seven.txt"), "x\r\ny\r\n,,,,,,,\r\n")) << Path("seven.txt");
  EXPECT_EQ(ErrorOf([&] { core.LoadFileToStringGrid(Path("seven.txt")); }), "Index Out of range Cell[Col=7 Row=2]");
  EXPECT_EQ(Snapshot(core), before);
}

TEST_F(Files, TooManyFieldsLeaveTheGridExactlyAsItWas) {
  MakeBusyGrid();
  const GridSnapshot before = Snapshot(core);
  view.events.clear();
  struct BadCase {
    std::string bytes;
    const char* message;
  };
  const std::vector<BadCase> cases = {
      {"a\r\nb\r\nc\r\n1,2,3,4,5,6,7,8,9\r\ne\r\n", "Index Out of range Cell[Col=7 Row=3]"},
      {"1,2,3,4,5,6,7,8", "Index Out of range Cell[Col=7 Row=0]"},
      {"a\n\n\r\n,,,,,,,,,,,,,,,,,,", "Index Out of range Cell[Col=7 Row=3]"},
      {"a\r\nb,c,d,e,f,g,h," + std::string(100, ' '), "Index Out of range Cell[Col=7 Row=1]"},
  };
  for (const BadCase& tc : cases) {
    SCOPED_TRACE(tc.message);
    ASSERT_TRUE(WriteBytes(Path("bad.txt"), tc.bytes)) << Path("bad.txt");
    EXPECT_EQ(ErrorOf([&] { core.LoadFileToStringGrid(Path("bad.txt")); }), tc.message);
    EXPECT_EQ(Snapshot(core), before);
  }
  EXPECT_TRUE(view.events.empty());
}

// The refusal comes before any change of the counts, so the starting grid of
// 3 columns keeps them, though a load would give it 7.
TEST_F(Files, ARefusedLoadKeepsTheCountsOfTheStartingGrid) {
  ASSERT_EQ(core.sgData.ColCount(), 3);
  ASSERT_TRUE(WriteBytes(Path("bad.txt"), "a,MA\r\n1,2,3,4,5,6,7,8\r\n")) << Path("bad.txt");
  EXPECT_EQ(ErrorOf([&] { core.LoadFileToStringGrid(Path("bad.txt")); }), "Index Out of range Cell[Col=7 Row=1]");
  EXPECT_EQ(core.sgData.ColCount(), 3);
  EXPECT_EQ(core.sgData.RowCount(), 10);
  EXPECT_FALSE(core.sgData.IsWritten(0, 0));
}


TEST_F(Files, FilesThatCannotBeOpened) {
  MakeBusyGrid();
  const GridSnapshot before = Snapshot(core);
  ASSERT_TRUE(std::filesystem::create_directory(Path("adir")));
  for (const std::string& name : std::vector<std::string>{Path("missing.txt"), Path("adir"), Path("nodir/x.txt")}) {
    EXPECT_EQ(ErrorOf([&] { core.LoadFileToStringGrid(name); }), "Unable to open file \"" + name + "\"");
    EXPECT_EQ(Snapshot(core), before);
  }
}

TEST_F(Files, FileRemovedBetweenListingAndLoading) {
  MakeBusyGrid();
  const GridSnapshot before = Snapshot(core);
  ASSERT_TRUE(WriteBytes(Path("TestDataPRX448.txt"), "a,b\r\n")) << Path("TestDataPRX448.txt");
  const std::vector<std::string> listed = Listing(dir_);
  ASSERT_NE(std::find(listed.begin(), listed.end(), "TestDataPRX448.txt"), listed.end());
  ASSERT_TRUE(std::filesystem::remove(Path("TestDataPRX448.txt")));
  EXPECT_EQ(ErrorOf([&] { core.LoadFileToStringGrid(Path("TestDataPRX448.txt")); }),
            "Unable to open file \"" + Path("TestDataPRX448.txt") + "\"");
  EXPECT_EQ(Snapshot(core), before);
}

TEST_F(Files, LoadingNeverChangesAColour) {
  MakeBusyGrid();
  std::vector<TGraphicsColor> before;
  for (int32_t r = 0; r < 5; ++r) before.push_back(core.CellBg(1, r));
  Load("in.txt", "q,MA\r\nq,MA\r\nq,MA\r\nq,MA\r\nq,MA\r\nq,MA\r\n");
  for (int32_t r = 0; r < 5; ++r) EXPECT_EQ(core.CellBg(1, r), before[static_cast<size_t>(r)]) << r;
}

// The bulk load must give the grid exactly what splitting each line with
// trimming into its row would, kept texts and written state included.
TEST_F(Files, LoadAgreesWithSplittingLineByLine) {
  std::mt19937 rng(4242);
  const std::vector<std::string> pieces = {"a", "MA", " ", "\t", ",", ",", "\0"s, "\xC3\xA9", "\"",
                                           std::string(kEndOfLineSentinel), "\xEF\xBB\xBF", "xyz"};
  const char* breaks[] = {"\r\n", "\n", "\r", "\n\r"};
  for (int iteration = 0; iteration < 150; ++iteration) {
    SCOPED_TRACE(iteration);
    Tprx448Core bulk, byLine;
    for (Tprx448Core* c : {&bulk, &byLine}) c->InitGridData();
    // The same history for both: an earlier load, then some edits.
    for (int round = 0; round < 2; ++round) {
      std::string bytes;
      const int lines = static_cast<int>(rng() % 14);
      for (int l = 0; l < lines; ++l) {
        std::string line;
        int commas = 0;
        const int n = static_cast<int>(rng() % 10);
        for (int k = 0; k < n; ++k) {
          std::string p = pieces[rng() % pieces.size()];
          if (p == ",") {
            if (commas == 6) continue;
            ++commas;
          }
          line += p;
        }
        if (rng() % 40 == 0) line += std::string(70000, 'w');  // longer than a compact row
        bytes += line;
        bytes += breaks[rng() % 4];
      }
      ASSERT_TRUE(WriteBytes(Path("in.txt"), bytes)) << Path("in.txt");
      bulk.LoadFileToStringGrid(Path("in.txt"));

      const std::vector<std::string_view> split = SplitIntoLines(bytes);
      byLine.sgData.SetRowCount(static_cast<int32_t>(split.size()));
      byLine.sgData.SetColCount(7);
      for (size_t l = 0; l < split.size(); ++l)
        byLine.StringToSGRow(byLine.sgData, std::string(split[l]), static_cast<int32_t>(l), true);

      ASSERT_EQ(Snapshot(bulk), Snapshot(byLine));
      for (int e = 0; e < 6 && bulk.sgData.RowCount() > 0; ++e) {
        const auto c = static_cast<int32_t>(rng() % 7);
        const auto r = static_cast<int32_t>(rng() % static_cast<uint32_t>(bulk.sgData.RowCount()));
        const std::string text = rng() % 3 == 0 ? "" : "edit" + std::to_string(e);
        bulk.sgData.SetCells(c, r, text);
        byLine.sgData.SetCells(c, r, text);
      }
      ASSERT_EQ(Snapshot(bulk), Snapshot(byLine));
    }
  }
}

TEST_F(Files, SaveBeforeAnyLoad) {
  core.SaveStringGrid(Path("out.txt"));
  const std::string bytes = ReadBytes(Path("out.txt"));
  EXPECT_EQ(bytes.size(), 40u);
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += ",,\r\n";
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(messages.shown, std::vector<std::string>{Confirmation(Path("out.txt"))});
}

TEST_F(Files, SaveQuotesAndReplacesTheWholeFile) {
  Load("in.txt", "a,New York,x\r\nb\r\n");
  core.sgData.SetCells(3, 1, "say \"hi\"");
  core.sgData.SetCells(4, 1, " ");
  core.SaveStringGrid(Path("out.txt"));
  EXPECT_EQ(ReadBytes(Path("out.txt")), "a,\"New York\",x,,,,\r\nb,,,\"say \"\"hi\"\"\",\" \",,\r\n");

  Load("in.txt", "z\r\n");
  core.SaveStringGrid(Path("out.txt"));
  // Row 0 keeps the columns the new line does not reach; the old second row is gone.
  EXPECT_EQ(ReadBytes(Path("out.txt")), "z,\"New York\",x,,,,\r\n");
  EXPECT_EQ(messages.shown, (std::vector<std::string>{Confirmation(Path("out.txt")), Confirmation(Path("out.txt"))}));
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"in.txt", "out.txt"}));
}

TEST_F(Files, SaveChangesNoCellAndNoColour) {
  MakeBusyGrid();
  const GridSnapshot before = Snapshot(core);
  view.events.clear();
  core.SaveStringGrid(Path("out.txt"));
  EXPECT_EQ(Snapshot(core), before);
  EXPECT_TRUE(view.events.empty());
}

TEST_F(Files, SaveByRelativeName) {
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  core.SaveStringGrid(kOutputFileName);
  std::filesystem::current_path(cwd);
  EXPECT_EQ(ReadBytes(Path(kOutputFileName)).size(), 40u);
  EXPECT_EQ(messages.shown.back(),
            "CSV re-saved, to TmpPRX448SavedFile.txt. (If a file of that name existed previously, it was over-written.");
}

TEST_F(Files, DirectoryWhereTheOutputFileShouldBe) {
  ASSERT_TRUE(std::filesystem::create_directory(Path("out.txt")));
  ASSERT_TRUE(WriteBytes(Path("out.txt/inside"), "keep")) << Path("out.txt/inside");
  EXPECT_EQ(ErrorOf([&] { core.SaveStringGrid(Path("out.txt")); }),
            "Unable to create file \"" + Path("out.txt") + "\"");
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{"out.txt"});
  EXPECT_EQ(ReadBytes(Path("out.txt/inside")), "keep");
}

TEST_F(Files, MissingDirectoryOfTheOutputFile) {
  EXPECT_EQ(ErrorOf([&] { core.SaveStringGrid(Path("nodir/out.txt")); }),
            "Unable to create file \"" + Path("nodir/out.txt") + "\"");
  EXPECT_TRUE(messages.shown.empty());
}

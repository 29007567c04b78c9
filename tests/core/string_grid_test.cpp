// The grid model: count rules, cell writes, repaint requests, the editor
// hook and column auto-sizing.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/fakes.h"
#include "griddata/format/file_format.h"
#include "griddata/grid_error.h"
#include "griddata/storage/string_grid.h"

using griddata::GridError;
using griddata::StringGrid;
using namespace testing_fakes;

namespace {

std::string Tag(int32_t col, int32_t row) { return "c" + std::to_string(col) + "r" + std::to_string(row); }

// A grid of the starting size whose every cell holds its own tag.
struct TaggedGrid : ::testing::Test {
  TaggedGrid() {
    for (int32_t r = 0; r < 10; ++r)
      for (int32_t c = 0; c < 3; ++c) grid.SetCells(c, r, Tag(c, r));
    grid.SetView(&view);
  }
  StringGrid grid{3, 10};
  RecordingView view;
};

struct CountStep {
  bool rows;  // RowCount when true, ColCount otherwise
  int32_t n;
};

struct CountCase {
  const char* name;
  std::vector<CountStep> steps;
  int32_t rows, cols;
  int32_t keptCols, keptRows;  // the tagged cells still holding their tag
  size_t repaints;
};

}  // namespace

TEST(StringGridCounts, Rules) {
  const std::vector<CountCase> cases = {
      {"10 to 4 to 10", {{true, 4}, {true, 10}}, 10, 3, 3, 4, 2},
      {"clear by rows, then 7 columns", {{true, 0}, {false, 7}}, 10, 7, 0, 0, 2},
      {"12 rows, then 7 columns", {{true, 12}, {false, 7}}, 12, 7, 3, 10, 2},
      {"clear by columns, then 5 rows", {{false, 0}, {true, 5}}, 5, 3, 0, 0, 2},
      {"clear, rows restore columns, columns keep rows", {{true, 0}, {true, 4}, {false, 7}}, 4, 7, 0, 0, 3},
      {"negative count clears", {{true, -3}, {false, 2}}, 10, 2, 0, 0, 2},
      {"columns 3 to 1 to 3", {{false, 1}, {false, 3}}, 10, 3, 1, 10, 2},
      {"unchanged counts", {{true, 10}, {false, 3}}, 10, 3, 3, 10, 0},
  };
  for (const CountCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    StringGrid g(3, 10);
    for (int32_t r = 0; r < 10; ++r)
      for (int32_t c = 0; c < 3; ++c) g.SetCells(c, r, Tag(c, r));
    RecordingView v;
    g.SetView(&v);
    for (const CountStep& s : tc.steps) s.rows ? g.SetRowCount(s.n) : g.SetColCount(s.n);
    ASSERT_EQ(g.RowCount(), tc.rows);
    ASSERT_EQ(g.ColCount(), tc.cols);
    for (int32_t r = 0; r < tc.rows; ++r) {
      for (int32_t c = 0; c < tc.cols; ++c) {
        const bool kept = c < tc.keptCols && r < tc.keptRows;
        EXPECT_EQ(g.Cells(c, r), kept ? Tag(c, r) : "") << c << "," << r;
        EXPECT_EQ(g.IsWritten(c, r), kept) << c << "," << r;
      }
    }
    EXPECT_EQ(v.events, std::vector<ViewEvent>(tc.repaints, AllRepaint()));
  }
}

TEST(StringGridCounts, EmptyGridWithNothingRememberedRestoresOne) {
  StringGrid byCols(0, 0);
  byCols.SetColCount(7);
  EXPECT_EQ(byCols.RowCount(), 1);
  EXPECT_EQ(byCols.ColCount(), 7);
  StringGrid byRows(0, 0);
  byRows.SetRowCount(5);
  EXPECT_EQ(byRows.RowCount(), 5);
  EXPECT_EQ(byRows.ColCount(), 1);
}

TEST_F(TaggedGrid, ShrunkCellsComeBackUnwritten) {
  grid.SetRowCount(4);
  grid.SetRowCount(10);
  view.events.clear();
  // An unwritten cell ignores empty text entirely: no store, no repaint.
  grid.SetCells(1, 7, "");
  EXPECT_FALSE(grid.IsWritten(1, 7));
  EXPECT_TRUE(view.events.empty());
}

TEST_F(TaggedGrid, CellWrites) {
  struct WriteCase {
    const char* name;
    bool prewritten;  // the cell holds "old" before the write
    std::string text;
    std::string reads;
    bool written;
    bool repaint;
  };
  const std::vector<WriteCase> cases = {
      {"plain text", false, "xy", "xy", true, true},
      {"cut at NUL", false, std::string("ab\0cd", 5), "ab", true, true},
      {"leading NUL stores empty", false, std::string("\0ab", 3), "", true, true},
      {"empty into unwritten", false, "", "", false, false},
      {"empty into written", true, "", "", true, true},
      {"same text again", true, "old", "old", true, true},
  };
  for (const WriteCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    StringGrid g(3, 10);
    if (tc.prewritten) g.SetCells(1, 4, "old");
    RecordingView v;
    g.SetView(&v);
    g.SetCells(1, 4, tc.text);
    EXPECT_EQ(g.Cells(1, 4), tc.reads);
    EXPECT_EQ(g.CellText(1, 4), tc.reads);
    EXPECT_EQ(g.IsWritten(1, 4), tc.written);
    EXPECT_EQ(v.events, tc.repaint ? std::vector<ViewEvent>{CellRepaint(1, 4)} : std::vector<ViewEvent>{});
    // Neighbours are not disturbed.
    EXPECT_EQ(g.Cells(0, 4), "");
    EXPECT_FALSE(g.IsWritten(0, 4));
  }
}

TEST_F(TaggedGrid, OutOfRangeFailsWithItsMessageAndChangesNothing) {
  grid.SetColCount(7);
  view.events.clear();
  struct RangeCase {
    int32_t col, row;
    const char* message;
  };
  const std::vector<RangeCase> cases = {
      {7, 0, "Index Out of range Cell[Col=7 Row=0]"},
      {-1, 0, "Index Out of range Cell[Col=-1 Row=0]"},
      {0, 10, "Index Out of range Cell[Col=0 Row=10]"},
      {3, -2, "Index Out of range Cell[Col=3 Row=-2]"},
      {-2147483647 - 1, 2147483647, "Index Out of range Cell[Col=-2147483648 Row=2147483647]"},
  };
  for (const RangeCase& tc : cases) {
    SCOPED_TRACE(tc.message);
    EXPECT_EQ(ErrorOf([&] { grid.SetCells(tc.col, tc.row, "x"); }), tc.message);
    EXPECT_EQ(ErrorOf([&] { grid.SetCells(tc.col, tc.row, ""); }), tc.message);
    EXPECT_EQ(ErrorOf([&] { (void)grid.Cells(tc.col, tc.row); }), tc.message);
    EXPECT_EQ(ErrorOf([&] { grid.StoreEditorText(tc.col, tc.row, "x"); }), tc.message);
  }
  EXPECT_TRUE(view.events.empty());
  for (int32_t r = 0; r < 10; ++r)
    for (int32_t c = 0; c < 7; ++c) EXPECT_EQ(grid.Cells(c, r), c < 3 ? Tag(c, r) : "");
}

TEST_F(TaggedGrid, RowsGivesEveryColumn) {
  grid.SetColCount(5);
  EXPECT_EQ(grid.Rows(2), (std::vector<std::string>{"c0r2", "c1r2", "c2r2", "", ""}));
  EXPECT_THROW(grid.Rows(10), GridError);
}

TEST_F(TaggedGrid, EditorOnTheWrittenCellIsReloadedBeforeTheRepaint) {
  view.OpenEditor(1, 2);
  grid.SetCells(1, 2, "new");
  EXPECT_EQ(view.events, (std::vector<ViewEvent>{EditorReload(), CellRepaint(1, 2)}));

  view.events.clear();
  grid.SetCells(2, 2, "other");
  grid.SetCells(1, 3, "other");
  EXPECT_EQ(view.events, (std::vector<ViewEvent>{CellRepaint(2, 2), CellRepaint(1, 3)}));

  // The grid's own store of typed text leaves the editor alone.
  view.events.clear();
  grid.StoreEditorText(1, 2, "typed");
  EXPECT_EQ(grid.Cells(1, 2), "typed");
  EXPECT_EQ(view.events, (std::vector<ViewEvent>{CellRepaint(1, 2)}));

  // An empty write into an unwritten cell under the editor does nothing at all.
  grid.SetRowCount(11);
  view.OpenEditor(0, 10);
  view.events.clear();
  grid.SetCells(0, 10, "");
  EXPECT_TRUE(view.events.empty());
}

TEST_F(TaggedGrid, WritesSurviveEditsOfOtherCellsInTheRow) {
  // Rewriting one cell relays the row out; its neighbours must keep their
  // text and their written state.
  grid.SetColCount(5);
  grid.SetCells(3, 0, "");
  grid.SetCells(1, 0, "a much longer text than before");
  grid.SetCells(0, 0, "");
  grid.SetCells(2, 0, "z");
  EXPECT_EQ(grid.Rows(0), (std::vector<std::string>{"", "a much longer text than before", "z", "", ""}));
  EXPECT_TRUE(grid.IsWritten(0, 0));
  EXPECT_FALSE(grid.IsWritten(3, 0));
  EXPECT_FALSE(grid.IsWritten(4, 0));
}

// Written texts are kept apart from the loaded rows; whatever mix of writes,
// count changes and loads reaches a cell, it must read as a plain table of
// cells would.
TEST(StringGridStore, WritesCountsAndLoadsAgreeWithAPlainTable) {
  using Table = std::vector<std::vector<std::optional<std::string>>>;  // [row][col], nullopt: unwritten
  std::mt19937 rng(1313);
  const std::vector<std::string> texts = {"", "a", "MA", "typed text", std::string(300, 'w'), std::string(40000, 'v')};
  for (int iteration = 0; iteration < 40; ++iteration) {
    SCOPED_TRACE(iteration);
    StringGrid grid(3, 10);
    // Every other grid keeps its line starts in 6 low bits, so that its
    // loads cross the boundaries of a file of gigabytes.
    if (iteration % 2) grid.SetLineOffsetBitsForTests(6);
    Table model(10, std::vector<std::optional<std::string>>(3));
    auto write = [&](int32_t c, int32_t r, const std::string& text) {
      grid.SetCells(c, r, text);
      auto& cell = model[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (cell || !text.empty()) cell = text;
    };
    for (int step = 0; step < 120; ++step) {
      const uint32_t what = rng() % 20;
      const auto rows = static_cast<int32_t>(model.size());
      const auto cols = static_cast<int32_t>(model[0].size());
      if (what < 14) {
        const auto c = static_cast<int32_t>(rng() % static_cast<uint32_t>(cols));
        const auto r = static_cast<int32_t>(rng() % static_cast<uint32_t>(rows));
        // Now and then a loaded line's own field again, as an undo writes it.
        const std::string again = (rng() % 2 ? "x" : "") + std::to_string(r);
        write(c, r, what == 13 ? again : texts[rng() % texts.size()]);
      } else if (what < 16) {
        const auto n = static_cast<int32_t>(1 + rng() % 12);
        grid.SetRowCount(n);
        model.resize(static_cast<size_t>(n), std::vector<std::optional<std::string>>(static_cast<size_t>(cols)));
      } else if (what < 18) {
        const auto n = static_cast<int32_t>(1 + rng() % 7);
        grid.SetColCount(n);
        for (auto& row : model) row.resize(static_cast<size_t>(n));
      } else {
        // A load of as many lines as the grid has rows, lines of few fields.
        std::string bytes;
        for (int32_t r = 0; r < rows; ++r) {
          const int fields = static_cast<int>(rng() % static_cast<uint32_t>(cols)) + 1;
          for (int f = 0; f < fields; ++f) {
            if (f > 0) bytes += ',';
            if (rng() % 2) bytes += " x";
            bytes += std::to_string(r);
          }
          bytes += "\r\n";
        }
        const std::vector<std::string_view> lines = griddata::SplitIntoLines(bytes);
        for (int32_t r = 0; r < rows; ++r) {
          griddata::LineFields fields;
          const int count = griddata::SplitFields(lines[static_cast<size_t>(r)], true, fields);
          for (int32_t c = 0; c < count; ++c) {
            auto& cell = model[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (cell || !fields[static_cast<size_t>(c)].empty()) cell = std::string(fields[static_cast<size_t>(c)]);
          }
        }
        // The load's fill, cut in pieces for two threads.
        griddata::FileText text(griddata::ByteBuffer(bytes.begin(), bytes.end()));
        const std::string_view all = text.Bytes();
        const std::vector<griddata::LineChunk> chunks = griddata::CutAtLineStarts(all, 3, 2);
        grid.InstallFill(grid.PrepareFill(std::move(text), chunks, cols, 2, nullptr));
      }
      ASSERT_EQ(grid.RowCount(), static_cast<int32_t>(model.size()));
      ASSERT_EQ(grid.ColCount(), static_cast<int32_t>(model[0].size()));
      std::vector<std::string_view> rowTexts(model[0].size());
      for (size_t r = 0; r < model.size(); ++r) {
        grid.RowTexts(static_cast<int32_t>(r), rowTexts);
        for (size_t c = 0; c < model[r].size(); ++c) {
          const auto& cell = model[r][c];
          ASSERT_EQ(rowTexts[c], cell.value_or("")) << "row texts " << c << "," << r;
          ASSERT_EQ(grid.CellText(static_cast<int32_t>(c), static_cast<int32_t>(r)), cell.value_or("")) << c << "," << r;
          ASSERT_EQ(grid.IsWritten(static_cast<int32_t>(c), static_cast<int32_t>(r)), cell.has_value()) << c << "," << r;
        }
      }
    }
  }
}

TEST(StringGridWide, RowLongerThanTheCompactLayoutStillWorks) {
  StringGrid grid(3, 2);
  const std::string big(70000, 'x');
  grid.SetCells(0, 0, "a");
  grid.SetCells(1, 0, big);
  grid.SetCells(2, 0, "c");
  EXPECT_EQ(grid.Rows(0), (std::vector<std::string>{"a", big, "c"}));
  grid.SetColCount(4);
  EXPECT_EQ(grid.Rows(0), (std::vector<std::string>{"a", big, "c", ""}));
  EXPECT_FALSE(grid.IsWritten(3, 0));
  grid.SetCells(1, 0, "short again");
  EXPECT_EQ(grid.Rows(0), (std::vector<std::string>{"a", "short again", "c", ""}));
  grid.SetRowCount(1);
  grid.SetRowCount(2);
  EXPECT_EQ(grid.Rows(0), (std::vector<std::string>{"a", "short again", "c", ""}));
}

class AutoSize : public ::testing::TestWithParam<bool> {};

TEST_P(AutoSize, WidestPlusEightOrDefault) {
  StringGrid grid(4, 10);
  ByteWidthMeasure measure(GetParam());
  RecordingView view;
  grid.SetTextMeasure(&measure);
  grid.SetView(&view);
  grid.SetCells(0, 0, "short");
  grid.SetCells(0, 5, std::string(57, 'w'));
  grid.SetCells(0, 6, std::string(20, 'v'));
  grid.SetCells(2, 9, "abc");                       // the last row is measured too
  grid.SetCells(3, 1, "\xC3\xA9\xC3\xA9 x");        // not ASCII: measured by its bytes
  grid.SetCells(1, 3, "gone");
  grid.SetCells(1, 3, "");                          // written, but empty
  view.events.clear();

  grid.AutoSizeColumns();
  EXPECT_EQ(grid.ColWidths(0), 65);
  EXPECT_EQ(grid.ColWidths(1), 128);
  EXPECT_EQ(grid.ColWidths(2), 11);
  EXPECT_EQ(grid.ColWidths(3), 14);
  // Column 1 kept its width of 128: no repaint for it.
  EXPECT_EQ(view.events,
            (std::vector<ViewEvent>{FromColumnRepaint(0), FromColumnRepaint(2), FromColumnRepaint(3)}));

  view.events.clear();
  grid.AutoSizeColumns();
  EXPECT_TRUE(view.events.empty());

  // A column that lost its texts goes back to the default width.
  grid.SetCells(2, 9, "");
  view.events.clear();
  grid.AutoSizeColumns();
  EXPECT_EQ(grid.ColWidths(2), 128);
  EXPECT_EQ(view.events, (std::vector<ViewEvent>{FromColumnRepaint(2)}));
}

INSTANTIATE_TEST_SUITE_P(MeasurePaths, AutoSize, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AsciiAdvances" : "TextWidthOnly"; });

TEST(StringGridWidths, NewColumnsStartAtTheDefaultWidth) {
  StringGrid grid(3, 10);
  for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(grid.ColWidths(c), 128);
  EXPECT_THROW((void)grid.ColWidths(3), GridError);
}

namespace {

// Every text as wide as told: `textWidth` pixels through the slow measure, or
// `advance64` per character through the ASCII advances when that is offered.
class FixedMeasure : public griddata::ITextMeasure {
 public:
  FixedMeasure(bool ascii, int32_t textWidth, int32_t advance64)
      : ascii_(ascii), textWidth_(textWidth), advance64_(advance64) {}
  int32_t TextWidth(std::string_view) override { return textWidth_; }
  bool AsciiAdvances(std::array<int32_t, 128>& advances64) override {
    advances64.fill(advance64_);
    return ascii_;
  }

 private:
  bool ascii_;
  int32_t textWidth_;
  int32_t advance64_;
};

}  // namespace

TEST(StringGridWidths, HugeWidthsAreClampedNotWrapped) {
  constexpr int32_t kMax = StringGrid::kMaxColWidth;
  struct WidthCase {
    const char* name;
    bool ascii;
    int32_t textWidth;
    int32_t advance64;
    size_t length;
    int32_t expected;
  };
  const std::vector<WidthCase> cases = {
      {"ordinary advances", true, 0, 3 * 64, 10, 38},
      {"advances adding up past 32 bits", true, 0, 1 << 30, 200, kMax},
      {"a measure at the top of int32", false, INT32_MAX, 0, 3, kMax},
      {"margin reaching the clamp exactly", false, kMax - 8, 0, 3, kMax},
      {"just inside the clamp", false, kMax - 9, 0, 3, kMax - 1},
  };
  for (const WidthCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    StringGrid grid(2, 3);
    FixedMeasure measure(tc.ascii, tc.textWidth, tc.advance64);
    grid.SetTextMeasure(&measure);
    grid.SetCells(0, 1, std::string(tc.length, 'm'));
    grid.AutoSizeColumns();
    EXPECT_EQ(grid.ColWidths(0), tc.expected);
    EXPECT_EQ(grid.ColWidths(1), StringGrid::DefaultColWidth);
  }
}

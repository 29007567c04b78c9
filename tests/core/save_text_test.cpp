// The save text made through its bounded buffer: the same bytes as joining
// every row line, in pieces no larger than the buffer, however long a row.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/scratch_files.h"
#include "griddata/prx448_core.h"

#include "griddata/format/file_format.h"
#include "griddata/format/save_text.h"
#include "griddata/storage/string_grid.h"

using namespace griddata;

namespace {

std::vector<std::string> Pieces(const GridSaveText& text) {
  std::vector<std::string> pieces;
  EXPECT_TRUE(text.WriteTo([&](std::string_view piece) {
    pieces.emplace_back(piece);
    return true;
  }));
  return pieces;
}

std::string Joined(const std::vector<std::string>& pieces) {
  std::string all;
  for (const std::string& p : pieces) all += p;
  return all;
}

}  // namespace

TEST(GridSaveText, SameBytesAsTheRowLinesInBoundedPieces) {
  constexpr size_t kBuffer = GridSaveText::kBufferSize;
  struct TextCase {
    const char* name;
    int32_t rows;
    size_t bigCell;   // bytes of the text in column 1 of row 3
    size_t oversized; // pieces allowed beyond the buffer
  };
  const std::vector<TextCase> cases = {
      {"no rows", 0, 0, 0},
      {"a few rows", 5, 10, 0},
      {"several buffers' worth", 40000, 0, 0},
      {"rows sized in two pieces", 300000, 0, 0},
      {"a row longer than the buffer", 9, kBuffer + 5, 0},  // goes through it in parts
      {"a row of exactly the buffer", 9, kBuffer - 26, 0},  // quoted neighbours and CR LF: 26 bytes
  };
  for (const TextCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    StringGrid grid(3, 10);
    grid.SetRowCount(tc.rows);
    for (int32_t r = 0; r < tc.rows; ++r) {
      grid.SetCells(0, r, "row " + std::to_string(r) + std::string(static_cast<size_t>(r % 300), 'q'));
      grid.SetCells(2, r, r % 2 ? "say \"hi\"" : "MA");
    }
    if (tc.bigCell > 0) grid.SetCells(1, 3, std::string(tc.bigCell, 'b'));
    std::vector<std::string> lines;
    for (int32_t r = 0; r < tc.rows; ++r) lines.push_back(MakeRowLine(grid.Rows(r)));
    const std::string expected = JoinLines(lines);

    // The size is summed in pieces of rows on any number of threads.
    for (const int threads : {1, 3}) {
      SCOPED_TRACE(threads);
      const GridSaveText text(grid, threads);
      EXPECT_EQ(text.Size(), expected.size());
      const std::vector<std::string> pieces = Pieces(text);
      EXPECT_EQ(Joined(pieces), expected);
      size_t oversized = 0;
      for (const std::string& p : pieces) {
        EXPECT_FALSE(p.empty());
        oversized += p.size() > kBuffer ? 1 : 0;
      }
      EXPECT_EQ(oversized, tc.oversized);
      EXPECT_EQ(Joined(Pieces(text)), expected);  // made again for a second try
    }
  }
}

TEST(GridSaveText, StopsWhenTheSinkFails) {
  StringGrid grid(3, 40000);
  for (int32_t r = 0; r < grid.RowCount(); ++r) grid.SetCells(0, r, std::string(200, 'x'));
  const GridSaveText text(grid);
  int calls = 0;
  EXPECT_FALSE(text.WriteTo([&](std::string_view) {
    ++calls;
    return false;
  }));
  EXPECT_EQ(calls, 1);
}

// Random grids, loaded from random files and edited, made into text with
// every way of cutting it: on one thread and on several, with buffers and
// pieces so small that rows, cells and quotes cross them. Every way gives
// the bytes of the row lines made one row at a time, and no piece is larger
// than its buffer.
TEST(GridSaveText, EveryWayOfCuttingGivesTheSameBytes) {
  testing_fakes::ScratchDir scratch;
  ASSERT_TRUE(scratch.Made());
  std::mt19937 random(448);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::string bytes = std::string("ab ,\"\t") + '\0' + "xyzMA";
  // A field of the file holds no comma; a text typed in may.
  auto text = [&](int most, bool commas = true) {
    std::string t(static_cast<size_t>(below(most + 1)), ' ');
    for (char& c : t) {
      do {
        c = bytes[static_cast<size_t>(below(static_cast<int>(bytes.size())))];
      } while (!commas && c == ',');
    }
    return t;
  };
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    std::string file;
    const int lines = below(4) == 0 ? below(5) : below(3000);
    for (int l = 0; l < lines; ++l) {
      const int fields = 1 + below(7);
      for (int f = 0; f < fields; ++f) {
        if (f > 0) file += ',';
        file += text(12, false);
      }
      file += std::vector<std::string>{"\r\n", "\n", "\r"}[static_cast<size_t>(below(3))];
    }
    ASSERT_TRUE(testing_fakes::WriteBytes(scratch.Path("in.txt"), file));
    Tprx448Core core;
    core.InitGridData();
    core.LoadFileToStringGrid(scratch.Path("in.txt"));
    StringGrid& grid = core.sgData;
    if (below(3) == 0) grid.SetColCount(1 + below(9));
    for (int e = below(20); e > 0 && grid.RowCount() > 0; --e) {
      grid.SetCells(below(grid.ColCount()), below(grid.RowCount()), below(10) == 0 ? text(9000) : text(20));
    }
    std::string expected;
    for (int32_t r = 0; r < grid.RowCount(); ++r) expected += MakeRowLine(grid.Rows(r)) + "\r\n";

    for (const int threads : {1, 2, 3, 5}) {
      const GridSaveText::Layout layout = below(4) == 0 ? GridSaveText::Layout{}
                                                        : GridSaveText::Layout{static_cast<size_t>(1 + below(3000)), 1 + below(60)};
      SCOPED_TRACE(std::to_string(threads) + " threads, buffers of " + std::to_string(layout.bufferBytes) +
                   ", pieces of " + std::to_string(layout.pieceRows) + " rows");
      const GridSaveText made(grid, threads, layout);
      std::string all;
      size_t largest = 0;
      EXPECT_TRUE(made.WriteTo([&](std::string_view piece) {
        all += piece;
        largest = std::max(largest, piece.size());
        return true;
      }));
      EXPECT_TRUE(all == expected) << all.size() << " bytes made, " << expected.size() << " expected";
      if (layout.bufferBytes > 0) {
        EXPECT_LE(largest, layout.bufferBytes);
      }
      EXPECT_EQ(made.Size(), expected.size());
      if (HasFailure()) return;
    }
  }
}

// A sink that fails stops the workers, wherever they are, and the text can
// be made again.
TEST(GridSaveText, ASinkThatFailsStopsEveryWorker) {
  StringGrid grid(3, 20000);
  for (int32_t r = 0; r < grid.RowCount(); ++r) grid.SetCells(0, r, "row " + std::to_string(r));
  std::string expected;
  for (int32_t r = 0; r < grid.RowCount(); ++r) expected += MakeRowLine(grid.Rows(r)) + "\r\n";
  const GridSaveText made(grid, 4, {512, 7});
  for (const int failAt : {1, 2, 50, 400}) {
    int calls = 0;
    EXPECT_FALSE(made.WriteTo([&](std::string_view) { return ++calls < failAt; }));
    EXPECT_EQ(calls, failAt);
  }
  std::string all;
  EXPECT_TRUE(made.WriteTo([&](std::string_view piece) {
    all += piece;
    return true;
  }));
  EXPECT_TRUE(all == expected);
}

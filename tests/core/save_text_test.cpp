// The save text made through its bounded buffer: the same bytes as joining
// every row line, in pieces no larger than the buffer, however long a row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

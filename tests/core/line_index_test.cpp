// Line starts kept in a few bytes a row must give back every start exactly,
// wherever the low bits wrap and however far a block of rows spans.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "griddata/format/file_format.h"
#include "griddata/storage/line_index.h"

using griddata::LineIndex;

TEST(LineIndex, EveryStartComesBackAtAnyWidthOfTheLowBits) {
  // Short lines, and now and then a long one, so that some blocks of rows
  // span far more than others.
  std::string text;
  for (int line = 0; line < 3 * LineIndex::kBlockRows + 77; ++line) {
    text += std::to_string(line * 7919 % 1000);
    if (line % 1500 == 3) text += std::string(20000, 'w');
    text += line % 3 ? "\n" : "\r\n";
  }
  std::vector<uint64_t> starts;
  griddata::LineCursor cursor(text);
  for (std::string_view line; cursor.Next(line);) starts.push_back(static_cast<uint64_t>(line.data() - text.data()));
  const auto rows = static_cast<int32_t>(starts.size());

  for (const int bits : {8, 12, 15, 17, 32}) {
    SCOPED_TRACE(bits);
    LineIndex index(bits);
    index.Prepare(rows);
    // Set in the order of the load's threads: pieces from the back first.
    for (int32_t row = rows; row-- > 0;) index.SetStart(row, starts[static_cast<size_t>(row)]);
    index.Finish(text);
    ASSERT_EQ(index.Rows(), rows);
    for (int32_t row = 0; row < rows; ++row) ASSERT_EQ(index.Start(row), starts[static_cast<size_t>(row)]) << row;
    index.Truncate(LineIndex::kBlockRows + 1);
    EXPECT_EQ(index.Rows(), LineIndex::kBlockRows + 1);
    EXPECT_EQ(index.Start(LineIndex::kBlockRows), starts[LineIndex::kBlockRows]);
  }
}

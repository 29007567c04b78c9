// Counting the lines of a file to load: each line seen once, in order, and a
// count past what a row index holds refused instead of wrapped. A synthetic
// source stands in for files of billions of lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/fakes.h"
#include "griddata/file_format.h"
#include "griddata/load_line_count.h"

using namespace griddata;
using testing_fakes::ErrorOf;

namespace {

// `lines` empty lines, handed out without any bytes behind them.
struct SyntheticLines {
  int64_t left;
  bool Next(std::string_view& line) {
    if (left == 0) return false;
    --left;
    line = {};
    return true;
  }
};

const std::string kTooMany = "Too many lines in file \"TestDataPRX448.txt\"";

}  // namespace

TEST(LoadLineCount, EveryLineOnceInOrder) {
  LineCursor cursor("a\r\nb,c\n\rlast");
  std::vector<std::string> seen;
  std::vector<int32_t> indices;
  const int32_t count = CountLoadedLines(cursor, "x.txt", [&](std::string_view line, int32_t index) {
    seen.emplace_back(line);
    indices.push_back(index);
  });
  EXPECT_EQ(count, 4);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b,c", "", "last"}));
  EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(LoadLineCount, AtMostTheLimit) {
  struct LimitCase {
    int64_t lines;
    int64_t limit;
    const char* outcome;  // the count, or the error
  };
  const std::vector<LimitCase> cases = {
      {0, 3, "0"}, {3, 3, "3"}, {4, 3, kTooMany.c_str()}, {1, 0, kTooMany.c_str()}, {3, kMaxLoadedLines, "3"},
  };
  for (const LimitCase& tc : cases) {
    SCOPED_TRACE(std::to_string(tc.lines) + " lines, limit " + std::to_string(tc.limit));
    SyntheticLines source{tc.lines};
    int64_t handed = 0;
    std::string outcome;
    try {
      outcome = std::to_string(
          CountLoadedLines(source, "TestDataPRX448.txt", [&](std::string_view, int32_t) { ++handed; }, tc.limit));
    } catch (const GridError& e) {
      outcome = e.what();
    }
    EXPECT_EQ(outcome, tc.outcome);
    EXPECT_EQ(handed, std::min(tc.lines, tc.limit));  // nothing past the limit is looked at
  }
}

// 2^32 + 3 lines once wrapped to 3 rows; the count stops at the first line a
// row index cannot hold.
TEST(LoadLineCount, MoreLinesThanARowIndexHoldsAreRefused) {
  SyntheticLines source{(int64_t{1} << 32) + 3};
  int32_t lastIndex = -1;
  EXPECT_EQ(ErrorOf([&] {
              CountLoadedLines(source, "TestDataPRX448.txt", [&](std::string_view, int32_t index) { lastIndex = index; });
            }),
            kTooMany);
  EXPECT_EQ(lastIndex, INT32_MAX - 1);
  EXPECT_EQ(source.left, (int64_t{1} << 32) + 3 - (int64_t{1} << 31));  // read one line too many, no more
}

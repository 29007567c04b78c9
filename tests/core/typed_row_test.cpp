// The row number typed into the Go to row box, read whole.
#include <gtest/gtest.h>

#include <string>

#include "griddata/editing/typed_row.h"

using griddata::ReadTypedRow;
using griddata::TypedRow;
using Kind = griddata::TypedRow::Kind;

namespace {

TEST(TypedRow, ReadWholeForAGridOfFiftyRows) {
  struct Case {
    std::string text;
    Kind kind;
    int32_t row;
  };
  const Case cases[] = {
      {"0", Kind::kRow, 0},
      {"49", Kind::kRow, 49},
      {"  7\t", Kind::kRow, 7},
      {"007", Kind::kRow, 7},
      {"50", Kind::kPastLast, 49},
      {"99999999999999999999", Kind::kPastLast, 49},  // not the digits that fit
      {"2147483648", Kind::kPastLast, 49},
      {"000000000000000000000000042", Kind::kRow, 42},
      {"", Kind::kNotARow, 0},
      {"   ", Kind::kNotARow, 0},
      {"-1", Kind::kNotARow, 0},
      {"+3", Kind::kNotARow, 0},
      {"3.5", Kind::kNotARow, 0},
      {"abc", Kind::kNotARow, 0},
      {"12abc", Kind::kNotARow, 0},
      {"1 2", Kind::kNotARow, 0},
      {",12", Kind::kNotARow, 0},
      {"12,", Kind::kNotARow, 0},
      {"1,,2", Kind::kNotARow, 0},
      {"4,9", Kind::kRow, 49},  // a separator between digits is only grouping
  };
  for (const Case& c : cases) {
    const TypedRow got = ReadTypedRow(c.text, ",", 50);
    EXPECT_EQ(got.kind, c.kind) << '"' << c.text << '"';
    if (c.kind != Kind::kNotARow) {
      EXPECT_EQ(got.row, c.row) << '"' << c.text << '"';
    }
  }
}

TEST(TypedRow, GroupSeparatorOfTheLocale) {
  EXPECT_EQ(ReadTypedRow("1,528,887", ",", 2000000).row, 1528887);
  EXPECT_EQ(ReadTypedRow("1.528.887", ".", 2000000).row, 1528887);
  EXPECT_EQ(ReadTypedRow("1,528", ".", 2000000).kind, Kind::kNotARow);
  // A separator of several bytes (U+202F, narrow no-break space).
  EXPECT_EQ(ReadTypedRow("1\u202f528", "\u202f", 2000000).row, 1528);
  EXPECT_EQ(ReadTypedRow("1\xe2\x80", "\u202f", 2000000).kind, Kind::kNotARow);
  EXPECT_EQ(ReadTypedRow("1,528", "", 2000000).kind, Kind::kNotARow);
  EXPECT_EQ(ReadTypedRow("2,147,483,647", ",", 2147483647).kind, Kind::kPastLast);
  EXPECT_EQ(ReadTypedRow("2,147,483,646", ",", 2147483647).row, 2147483646);
}

}  // namespace

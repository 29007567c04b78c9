// The data file format: lines, fields, the end-of-line sentinel, row lines,
// and what a written file gives when it is read back.

#include <gtest/gtest.h>

#include <algorithm>

#include <random>
#include <string>
#include <vector>

#include "griddata/format/file_format.h"
#include "griddata/grid_error.h"
#include "griddata/prx448_core.h"

using namespace griddata;
using namespace std::string_literals;

namespace {

std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> out;
  for (std::string_view l : SplitIntoLines(bytes)) out.emplace_back(l);
  return out;
}

const std::string kSentinel(kEndOfLineSentinel);

}  // namespace

TEST(ReadingLines, LineBreaks) {
  struct LineCase {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<LineCase> cases = {
      {"a,b,c\r\nd", {"a,b,c", "d"}},
      {"a,b,c\r\nd\r\n", {"a,b,c", "d"}},
      {"a\nb", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r", {"a"}},
      {"a\n", {"a"}},
      {"a\n\r", {"a", ""}},
      {"", {}},
      {"\r\n", {""}},
      {"\n", {""}},
      {"\r", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\0b\r\n\0"s, {"a\0b"s, "\0"s}},
      {"\xEF\xBB\xBF" "a\r\nb", {"\xEF\xBB\xBF" "a", "b"}},
      {"x\ry\nz\r\nw", {"x", "y", "z", "w"}},
  };
  for (const LineCase& tc : cases) {
    SCOPED_TRACE(::testing::PrintToString(tc.bytes));
    EXPECT_EQ(Lines(tc.bytes), tc.lines);
  }
}

TEST(ReadingLines, CursorKeepsFindingBreaksOfBothKinds) {
  // Long runs of one kind of break between the other kind exercise the
  // cursor's remembered positions.
  std::string bytes;
  std::vector<std::string> expected;
  std::mt19937 rng(7);
  const char* breaks[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};
  for (int i = 0; i < 2000; ++i) {
    const std::string line = std::string(1 + rng() % 3, 'a' + static_cast<char>(i % 26));
    const int kind = static_cast<int>(rng() % 5);
    bytes += line;
    bytes += breaks[kind];
    expected.push_back(line);
    if (kind >= 3) expected.emplace_back();
  }
  EXPECT_EQ(Lines(bytes), expected);
}

TEST(BoChomp, StepByStep) {
  std::string source, dest = "untouched";
  EXPECT_TRUE(BoChomp(source, dest));
  EXPECT_EQ(dest, "untouched");  // an empty source leaves the field as it was

  source = "a,b";
  EXPECT_FALSE(BoChomp(source, dest));
  EXPECT_EQ(dest, "a");
  EXPECT_EQ(source, "b");
  EXPECT_TRUE(BoChomp(source, dest));
  EXPECT_EQ(dest, "b");
  EXPECT_EQ(source, "");

  source = "a,";
  EXPECT_FALSE(BoChomp(source, dest));
  EXPECT_EQ(dest, "a");
  EXPECT_EQ(source, kSentinel);
  EXPECT_TRUE(BoChomp(source, dest));
  EXPECT_EQ(dest, "");

  source = ",";
  EXPECT_FALSE(BoChomp(source, dest));
  EXPECT_EQ(dest, "");
  EXPECT_EQ(source, kSentinel);

  source = kSentinel + "x";
  EXPECT_TRUE(BoChomp(source, dest));
  EXPECT_EQ(dest, kSentinel + "x");
}

namespace {

// Splits a line as the field loop does, one BoChomp at a time.
std::vector<std::string> ChompFields(std::string line, bool trim, int limit) {
  std::vector<std::string> out;
  std::string field;
  bool done = false;
  while (!done && static_cast<int>(out.size()) < limit) {
    done = BoChomp(line, field);
    out.push_back(trim ? std::string(TrimField(field)) : field);
  }
  return out;
}

}  // namespace

TEST(BoChomp, SplitFieldsAndCountFieldsAgreeWithIt) {
  const std::vector<std::string> pieces = {"a", "b", ",", ",", " ", "\t", "\0"s, "\"", "\xC3\xA9",
                                           kSentinel, "qzm", "Rogue", ",,", "\x7f", "\x01", "\xA0"};
  std::mt19937 rng(12345);
  LineFields fields;
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    const int n = static_cast<int>(rng() % 16);
    for (int k = 0; k < n; ++k) line += pieces[rng() % pieces.size()];
    for (bool trim : {false, true}) {
      const std::vector<std::string> expected = ChompFields(line, trim, kMaxFieldsPerLine);
      const int count = SplitFields(line, trim, fields);
      std::vector<std::string> got;
      for (int k = 0; k < count; ++k) {
        got.emplace_back(fields[static_cast<size_t>(k)]);
        // Every field is a view into the line itself.
        if (!fields[static_cast<size_t>(k)].empty()) {
          EXPECT_GE(fields[static_cast<size_t>(k)].data(), line.data());
          EXPECT_LE(fields[static_cast<size_t>(k)].data() + fields[static_cast<size_t>(k)].size(),
                    line.data() + line.size());
        }
      }
      ASSERT_EQ(got, expected) << ::testing::PrintToString(line) << " trim=" << trim;
    }
    // The cells a loaded line gives: the trimmed fields, each cut at its NUL.
    LineFields cells;
    const int cellCount = SplitCells(line, cells);
    const std::vector<std::string> trimmed = ChompFields(line, true, kMaxFieldsPerLine);
    ASSERT_EQ(cellCount, static_cast<int>(trimmed.size())) << ::testing::PrintToString(line);
    for (int k = 0; k < cellCount; ++k) {
      ASSERT_EQ(cells[static_cast<size_t>(k)], CutAtNul(trimmed[static_cast<size_t>(k)])) << ::testing::PrintToString(line);
    }
    for (int limit : {1, 3, 8, 100}) {
      ASSERT_EQ(CountFields(line, limit), static_cast<int>(ChompFields(line, false, limit).size()))
          << ::testing::PrintToString(line) << " limit=" << limit;
    }
  }
}

namespace {

constexpr const char* kOld = "#";  // what every cell held before the split

struct SplitCase {
  std::string line;
  bool trim;
  std::vector<std::string> cells;  // columns 0..9 afterwards
};

std::vector<std::string> Cells(std::vector<std::string> head) {
  head.resize(10, kOld);
  return head;
}

}  // namespace

TEST(StringToSGRow, Fields) {
  const std::string s = kSentinel;
  const std::vector<SplitCase> cases = {
      {"a,b,c", true, Cells({"a", "b", "c"})},
      {",a", true, Cells({"", "a"})},
      {"a,", true, Cells({"a", ""})},
      {",", true, Cells({"", ""})},
      {",,", true, Cells({"", "", ""})},
      {"", true, Cells({""})},
      {"   ", true, Cells({""})},
      {"   ", false, Cells({"   "})},
      {" a , b ", true, Cells({"a", "b"})},
      {" a , b ", false, Cells({" a ", " b "})},
      {"1,2,3,4,5,6,7,8,9,10", true, Cells({"1", "2", "3", "4", "5", "6", "7", "8", "9"})},
      {"1,2,3,4,5,6,7,8,9,", true, Cells({"1", "2", "3", "4", "5", "6", "7", "8", "9"})},
      {"1,2,3,4,5,6,7,8,", true, Cells({"1", "2", "3", "4", "5", "6", "7", "8", ""})},
      {"a," + s, true, Cells({"a", ""})},
      {s, true, Cells({""})},
      {s, false, Cells({""})},
      {"a, " + s, true, Cells({"a", s})},
      {"a, " + s, false, Cells({"a", " " + s})},
      {"a," + s + " ", false, Cells({"a", s + " "})},
      {s + ",b", true, Cells({s, "b"})},
      {"a," + s + ",", true, Cells({"a", s, ""})},
      {"a," + s + "x", true, Cells({"a", s + "x"})},
      {"a,QZMROGUETOINDICATENULLFIELDATENDOFRAW", true, Cells({"a", "QZMROGUETOINDICATENULLFIELDATENDOFRAW"})},
      {"\"x\",\"a b\"", true, Cells({"\"x\"", "\"a b\""})},
      {"\"a,b\"", true, Cells({"\"a", "b\""})},
      {"ab\0cd,e"s, true, Cells({"ab", "e"})},
      {"\0a\0,\0"s, true, Cells({"a", ""})},
      {"\0a\0"s, false, Cells({""})},
      {"\x01\x1f\t a\x20\r\n", true, Cells({"a"})},
      {"\t,x", false, Cells({"\t", "x"})},
      {"\xC3\xA9,\xA0x\xA0,\xFF", true, Cells({"\xC3\xA9", "\xA0x\xA0", "\xFF"})},
      {"\xEF\xBB\xBF" "a,b", true, Cells({"\xEF\xBB\xBF" "a", "b"})},
      {"\xEF\xBB\xBF", true, Cells({"\xEF\xBB\xBF"})},
      {"!,~", true, Cells({"!", "~"})},
  };
  Tprx448Core core;
  for (const SplitCase& tc : cases) {
    SCOPED_TRACE(::testing::PrintToString(tc.line) + (tc.trim ? " trimmed" : ""));
    StringGrid grid(10, 2);
    for (int32_t c = 0; c < 10; ++c) grid.SetCells(c, 1, kOld);
    const std::string line = tc.line;
    core.StringToSGRow(grid, line, 1, tc.trim);
    EXPECT_EQ(line, tc.line);
    EXPECT_EQ(grid.Rows(1), tc.cells);
    for (int32_t c = 0; c < 10; ++c) EXPECT_FALSE(grid.IsWritten(c, 0));
  }
}

TEST(StringToSGRow, EmptyFieldsLeaveUnwrittenCellsUnwritten) {
  Tprx448Core core;
  StringGrid grid(4, 1);
  core.StringToSGRow(grid, ",x,", 0, true);
  EXPECT_FALSE(grid.IsWritten(0, 0));
  EXPECT_TRUE(grid.IsWritten(1, 0));
  EXPECT_FALSE(grid.IsWritten(2, 0));
  EXPECT_FALSE(grid.IsWritten(3, 0));
}

TEST(StringToSGRow, AFieldPastTheLastColumnFailsAfterTheOthersAreWritten) {
  Tprx448Core core;
  for (const std::string line : {"1,2,3,4,5,6,7,8", "1,2,3,4,5,6,7,", "1,2,3,4,5,6,7,8,9,10"}) {
    SCOPED_TRACE(line);
    StringGrid grid(7, 5);
    try {
      core.StringToSGRow(grid, line, 3, true);
      ADD_FAILURE() << "no error";
    } catch (const GridError& e) {
      EXPECT_STREQ(e.what(), "Index Out of range Cell[Col=7 Row=3]");
    }
    EXPECT_EQ(grid.Rows(3), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
  }
}

TEST(RowLine, Writing) {
  struct RowCase {
    std::vector<std::string> cells;
    std::string line;
  };
  const std::vector<RowCase> cases = {
      {{"a", "", "b c", "d\"e"}, "a,,\"b c\",\"d\"\"e\""},
      {{"a\tb"}, "\"a\tb\""},
      {{"\x01"}, "\"\x01\""},
      {{"\x1f", "\x20", "!"}, "\"\x1f\",\" \",!"},
      {{"x,y"}, "\"x,y\""},
      {{"\""}, "\"\"\"\""},
      {{"\"\""}, "\"\"\"\"\"\""},
      {{"\xC3\xA9z9", "\xFF\x80", "\x7f"}, "\xC3\xA9z9,\xFF\x80,\x7f"},
      {{"", "", "", "", "", "", ""}, ",,,,,,"},
      {{""}, "\"\""},
      {{"", ""}, ","},
      {{"x"}, "x"},
      {{}, ""},
  };
  for (const RowCase& tc : cases) {
    SCOPED_TRACE(::testing::PrintToString(tc.cells));
    EXPECT_EQ(MakeRowLine(tc.cells), tc.line);
  }
  EXPECT_EQ(MakeRowLine({"a", "", "b c", "d\"e"}).size(), 15u);
}

TEST(RowLine, AppendingKeepsWhatCameBefore) {
  std::string out = "prefix\r\n";
  const std::vector<std::string_view> one = {""};
  AppendRowLine(out, one);
  EXPECT_EQ(out, "prefix\r\n\"\"");
  const std::vector<std::string_view> two = {"", ""};
  AppendRowLine(out, two);
  EXPECT_EQ(out, "prefix\r\n\"\",");
}

TEST(RowLine, Joining) {
  EXPECT_EQ(JoinLines({}), "");
  EXPECT_EQ(JoinLines({""}), "\r\n");
  EXPECT_EQ(JoinLines({"a", "b"}), "a\r\nb\r\n");
  const std::string sevenEmpty = MakeRowLine(std::vector<std::string>(7));
  const std::string text = JoinLines({sevenEmpty, sevenEmpty});
  EXPECT_EQ(text, ",,,,,,\r\n,,,,,,\r\n");
  EXPECT_EQ(text.size(), 16u);
}

namespace {

// The bytes that make a written cell quoted: 0 to 32, the double quote and
// the comma. Bytes of 128 and above never do.
bool QuotedOnWriting(const std::string& cell) {
  return std::any_of(cell.begin(), cell.end(), [](char ch) {
    const auto b = static_cast<unsigned char>(ch);
    return b <= 32 || b == '"' || b == ',';
  });
}

// What reading gives for one written cell: quotes stay, commas inside split
// it, and each resulting piece is trimmed.
std::vector<std::string> FieldsReadBackFrom(const std::string& cell, size_t rowCells) {
  if (rowCells == 1 && cell.empty()) return {"\"\""};
  if (!QuotedOnWriting(cell)) return {cell};
  std::string written = "\"";
  for (char ch : cell) {
    if (ch == '"') written += '"';
    written += ch;
  }
  written += '"';
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t comma = written.find(',', start);
    out.emplace_back(TrimField(std::string_view(written).substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

std::string RandomCell(std::mt19937& rng, bool plainOnly) {
  static const std::vector<std::string> plain = {"a", "Z", "7", "MA", "\xC3\xA9", "\xE2\x82\xAC", "-", "x.y", "\x7f"};
  static const std::vector<std::string> special = {" ", "\t", ",", "\"", "\x01", "\"\"", " , "};
  std::string text;
  const int n = static_cast<int>(rng() % 5);
  for (int k = 0; k < n; ++k) {
    if (!plainOnly && rng() % 4 == 0) text += special[rng() % special.size()];
    else text += plain[rng() % plain.size()];
  }
  return text;
}

}  // namespace

TEST(RowLine, WrittenGridsReadBackAsStated) {
  std::mt19937 rng(20240611);
  Tprx448Core core;
  int plainRows = 0, quotedRows = 0;
  for (int iteration = 0; iteration < 400; ++iteration) {
    const auto cols = static_cast<size_t>(1 + rng() % 7);
    const auto rows = static_cast<size_t>(rng() % 12);
    const bool plainOnly = rng() % 3 == 0;
    std::vector<std::vector<std::string>> grid(rows, std::vector<std::string>(cols));
    std::vector<std::string> rowLines;
    for (auto& row : grid) {
      for (auto& cell : row) cell = RandomCell(rng, plainOnly);
      rowLines.push_back(MakeRowLine(row));
    }
    const std::string bytes = JoinLines(rowLines);
    const std::vector<std::string_view> lines = SplitIntoLines(bytes);
    ASSERT_EQ(lines.size(), rows) << ::testing::PrintToString(bytes);

    for (size_t r = 0; r < rows; ++r) {
      std::vector<std::string> expected;
      bool quoted = false;
      for (const std::string& cell : grid[r]) {
        quoted = quoted || QuotedOnWriting(cell);
        for (std::string& f : FieldsReadBackFrom(cell, cols)) expected.push_back(std::move(f));
      }
      if (expected.size() > kMaxFieldsPerLine) expected.resize(kMaxFieldsPerLine);
      StringGrid read(kMaxFieldsPerLine, 1);
      core.StringToSGRow(read, std::string(lines[r]), 0, true);
      std::vector<std::string> got = read.Rows(0);
      got.resize(expected.size());
      ASSERT_EQ(got, expected) << ::testing::PrintToString(lines[r]);
      for (size_t c = expected.size(); c < kMaxFieldsPerLine; ++c) EXPECT_EQ(read.Cells(static_cast<int32_t>(c), 0), "");
      if (!quoted && !(cols == 1 && grid[r][0].empty())) {
        // Nothing needed quoting: the row comes back exactly.
        ++plainRows;
        ASSERT_EQ(got, grid[r]);
      } else {
        ++quotedRows;
      }
    }
  }
  EXPECT_GT(plainRows, 100);
  EXPECT_GT(quotedRows, 100);
}

TEST(RowLine, StatedShiftsOnReadingBack) {
  Tprx448Core core;
  StringGrid read(9, 1);
  const std::string line = MakeRowLine({"New York", "say \"hi\"", "a,b", "last"});
  core.StringToSGRow(read, line, 0, true);
  EXPECT_EQ(read.Rows(0), (std::vector<std::string>{"\"New York\"", "\"say \"\"hi\"\"\"", "\"a", "b\"", "last", "",
                                                     "", "", ""}));
}

TEST(ReadingLines, LinesArrivingInPiecesAreTheLinesOfTheWholeText) {
  const std::vector<std::string> bits = {"a", "bc", "\r", "\n", "\r\n", "\n\r", ",", "\0"s};
  std::mt19937 rng(448);
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    const int n = static_cast<int>(rng() % 14);
    for (int k = 0; k < n; ++k) text += bits[rng() % bits.size()];
    std::vector<std::string> expected;
    for (std::string_view line : SplitIntoLines(text)) expected.emplace_back(line);
    std::vector<std::string> got;
    LinesInPieces lines([&](std::string_view line) { got.emplace_back(line); });
    // Cut anywhere, empty pieces included: between a CR and its LF too.
    for (size_t at = 0; at < text.size();) {
      const size_t size = std::min(text.size() - at, static_cast<size_t>(rng() % 4));
      lines.Feed(std::string_view(text).substr(at, size));
      at += size;
    }
    lines.Finish();
    ASSERT_EQ(got, expected) << ::testing::PrintToString(text);
  }
}

// Row lines made from arbitrary cell texts, and row lines joined into a file,
// at once and through a buffer of any size: the written text must read back
// as the format says.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "griddata/format/file_format.h"
#include "griddata/format/row_line_output.h"
#include "griddata/storage/string_grid.h"

using namespace griddata;

namespace {

using Row = std::vector<std::string>;

// A quoting CSV reader (quoted fields, doubled quotes, CR LF ends a record):
// what any spreadsheet makes of the written file. The writer must give back
// exactly the cells it was given.
bool ParseQuotedCsv(std::string_view text, std::vector<Row>& rows) {
  size_t i = 0;
  while (i < text.size()) {
    Row row;
    for (;;) {
      std::string field;
      if (i < text.size() && text[i] == '"') {
        ++i;
        for (;;) {
          if (i >= text.size()) return false;
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          field += text[i++];
        }
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '"') field += text[i++];
        if (i < text.size() && text[i] == '"') return false;  // a quote inside a plain field
      }
      row.push_back(field);
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      if (text.substr(i, 2) != "\r\n") return false;
      i += 2;
      break;
    }
    rows.push_back(std::move(row));
  }
  return true;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += c;
  }
  return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int rowCount = in.ConsumeIntegralInRange(1, 4);
  const int cols = in.ConsumeIntegralInRange(1, 9);
  std::vector<Row> rows(static_cast<size_t>(rowCount));
  for (Row& row : rows) {
    for (int c = 0; c < cols; ++c) {
      if (in.ConsumeBool()) row.push_back(in.ConsumeRandomLengthString(64));
      else row.emplace_back(in.PickValueInArray({"", " ", ",", "\"", "\"\"", "a b", "a,b", "\r\n", "\xc3\xa9", "qzmRogueToIndicateNullFieldAtEndOfRaw"}));
    }
  }

  std::vector<std::string> lines;
  for (const Row& row : rows) {
    const std::string line = MakeRowLine(row);
    // The span form appends to what is there, leaving it alone.
    std::string appended = "prefix";
    std::vector<std::string_view> views(row.begin(), row.end());
    AppendRowLine(appended, views);
    FUZZ_CHECK(appended == "prefix" + line);

    // Field by field: plain when nothing needs quoting, else quoted with
    // every double quote doubled; one comma between; a lone empty cell "".
    std::string expected;
    bool anyQuoted = false;
    for (size_t c = 0; c < row.size(); ++c) {
      const std::string& text = row[c];
      bool needs = false;
      for (char ch : text) needs = needs || static_cast<unsigned char>(ch) <= 32 || ch == '"' || ch == ',';
      FUZZ_CHECK(NeedsQuoting(text) == needs);
      anyQuoted = anyQuoted || needs;
      if (c > 0) expected += ',';
      expected += needs ? Quoted(text) : text;
    }
    if (expected.empty() && row.size() == 1) expected = "\"\"";
    FUZZ_CHECK(line == expected);

    // Read back with the file's own reading rules (no quoting known).
    bool hasComma = false;
    for (const std::string& text : row) hasComma = hasComma || text.find(',') != std::string::npos;
    if (!hasComma) {
      for (bool trim : {false, true}) {
        LineFields fields;
        const int count = SplitFields(line, trim, fields);
        FUZZ_CHECK(count == cols);
        for (int c = 0; c < cols; ++c) {
          const std::string& text = row[static_cast<size_t>(c)];
          const std::string_view f = fields[static_cast<size_t>(c)];
          if (NeedsQuoting(text)) {
            // The quotes stay, and trimming cannot reach inside them.
            FUZZ_CHECK(f == Quoted(text));
            FUZZ_CHECK(f.size() >= 2 && f.front() == '"' && f.back() == '"');
          } else if (cols == 1 && text.empty()) {
            FUZZ_CHECK(f == "\"\"");
          } else if (c + 1 == cols && text == kEndOfLineSentinel) {
            FUZZ_CHECK(f.empty());
          } else {
            FUZZ_CHECK(f == text);
          }
        }
      }
    }
    if (!anyQuoted) FUZZ_CHECK(line.find('"') == std::string::npos || (cols == 1 && row[0].empty()));
    lines.push_back(line);
  }

  const std::string file = JoinLines(lines);

  // Through a buffer of any size, rows wider than it going through in parts:
  // the same bytes, in pieces no larger than the buffer.
  const size_t capacity = in.ConsumeIntegralInRange<size_t>(1, 80);
  std::string buffer(capacity, '\0');
  std::string through;
  bool bounded = true;
  const RowLineOutput::Handoff handoff = [&](std::string_view piece) {
    bounded = bounded && !piece.empty() && piece.size() <= capacity;
    through += piece;
    return true;
  };
  RowLineOutput out(buffer.data(), capacity, handoff);
  for (const Row& row : rows) {
    const std::vector<std::string_view> views(row.begin(), row.end());
    FUZZ_CHECK(out.Add(views));
  }
  FUZZ_CHECK(out.Flush());
  FUZZ_CHECK(bounded);
  FUZZ_CHECK(through == file);
  size_t total = 0;
  for (const std::string& line : lines) total += line.size() + 2;
  FUZZ_CHECK(file.size() == total);
  FUZZ_CHECK(file.size() >= 2 && file.substr(file.size() - 2) == "\r\n");

  std::vector<Row> parsed;
  FUZZ_CHECK(ParseQuotedCsv(file, parsed));
  FUZZ_CHECK(parsed == rows);

  // Without a line break in any cell the file reads back as one line a row.
  bool anyBreak = false;
  for (const Row& row : rows)
    for (const std::string& text : row) anyBreak = anyBreak || text.find_first_of("\r\n") != std::string::npos;
  if (!anyBreak) {
    const std::vector<std::string_view> back = SplitIntoLines(file);
    FUZZ_CHECK(back.size() == lines.size());
    for (size_t i = 0; i < back.size(); ++i) FUZZ_CHECK(back[i] == lines[i]);
  }

  // The grid's own row view gives the same line once the cells are stored,
  // up to the first NUL of each text.
  StringGrid grid(cols, 1);
  Row stored;
  for (int c = 0; c < cols; ++c) {
    grid.SetCells(c, 0, rows[0][static_cast<size_t>(c)]);
    stored.emplace_back(fuzzcheck::UpToNul(rows[0][static_cast<size_t>(c)]));
  }
  FUZZ_CHECK(grid.Rows(0) == stored);
  FUZZ_CHECK(MakeRowLine(grid.Rows(0)) == MakeRowLine(stored));
  return 0;
}

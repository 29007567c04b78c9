// A whole load of arbitrary bytes into a grid that already holds data, beside
// the same grid filled the slow way (StringToSGRow line by line). A failed
// load must leave the grid exactly as it was; a successful one must give one
// row per line, seven columns and the same cells as the slow way.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "griddata/checks/colours.h"
#include "griddata/format/file_format.h"
#include "griddata/grid_error.h"
#include "griddata/prx448_core.h"

using namespace griddata;

namespace {

struct Op {
  int kind;
  int32_t a, b;
  std::string text;
};

// One data file a process, removed when the fuzzer exits.
const std::string& TempName() {
  struct TempFile {
    std::string name = "/tmp/prx448_fuzz_load_" + std::to_string(::getpid()) + ".txt";
    ~TempFile() { ::unlink(name.c_str()); }
  };
  static const TempFile file;
  return file.name;
}

void WriteFile(std::string_view bytes) {
  std::ofstream out(TempName(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good());
}

// Loads, edits, resizes and colours: the states a user can reach. Errors
// are what the window would report; the state reached so far stays.
void Apply(Tprx448Core& core, const std::vector<Op>& ops) {
  for (const Op& op : ops) {
    StringGrid& g = core.sgData;
    try {
      switch (op.kind) {
        case 0:
          g.SetCells(op.a, op.b, op.text);
          core.RecheckEditedCell(op.a, op.b);
          break;
        case 1: g.SetRowCount(op.a); break;
        case 2: g.SetColCount(op.a); break;
        case 3:
          core.CheckDataLength(core.bLengthTestedInWhichCol, core.bLengthLimitInTestedColumn);
          core.CheckDataInList(core.bInListTestedColumn);
          break;
        case 4: core.SetCellFgBg(op.a, op.b, kClFgBad, kClBgBad); break;
        case 5:
          WriteFile(op.text);
          core.LoadFileToStringGrid(TempName());
          break;
      }
    } catch (const GridError&) {
    }
  }
}

std::vector<Op> ReadOps(FuzzedDataProvider& in, size_t maxOps) {
  std::vector<Op> ops;
  const size_t n = in.ConsumeIntegralInRange<size_t>(0, maxOps);
  for (size_t i = 0; i < n && in.remaining_bytes() > 0; ++i) {
    Op op{in.ConsumeIntegralInRange(0, 5), in.ConsumeIntegralInRange(-1, 9), in.ConsumeIntegralInRange(-1, 40), {}};
    if (op.kind == 1) op.a = in.ConsumeIntegralInRange(0, 40);
    if (op.kind == 0) {
      // Now and then a text too long for a row's packed references.
      op.text = in.ConsumeIntegralInRange(0, 15) == 0 ? std::string(70000, 'w') : in.ConsumeRandomLengthString(24);
    }
    if (op.kind == 5) op.text = in.ConsumeRandomLengthString(256);
    ops.push_back(std::move(op));
  }
  return ops;
}

void ExpectSameGrid(const Tprx448Core& x, const Tprx448Core& y) {
  const StringGrid& a = x.sgData;
  const StringGrid& b = y.sgData;
  FUZZ_CHECK(a.RowCount() == b.RowCount());
  FUZZ_CHECK(a.ColCount() == b.ColCount());
  for (int32_t c = 0; c < a.ColCount(); ++c) FUZZ_CHECK(a.ColWidths(c) == b.ColWidths(c));
  for (int32_t r = 0; r < a.RowCount(); ++r) {
    for (int32_t c = 0; c < a.ColCount(); ++c) {
      FUZZ_CHECK(a.CellText(c, r) == b.CellText(c, r));
      FUZZ_CHECK(a.IsWritten(c, r) == b.IsWritten(c, r));
      FUZZ_CHECK(!fuzzcheck::HasNul(a.CellText(c, r)));
    }
  }
}

struct Colours {
  std::vector<TGraphicsColor> values;
  bool operator==(const Colours&) const = default;
};

Colours Snapshot(const Tprx448Core& core) {
  Colours s;
  for (int32_t c = 0; c <= kGridMaxXIndex; ++c) {
    for (int32_t r = 0; r <= kGridMaxYIndex; ++r) {
      s.values.push_back(core.clFgG[c][r]);
      s.values.push_back(core.clBgG[c][r]);
    }
  }
  for (int32_t c = 0; c < 16; ++c) {
    for (int32_t r = 0; r < 48; ++r) {
      s.values.push_back(core.CellFg(c, r));
      s.values.push_back(core.CellBg(c, r));
    }
  }
  return s;
}

// Remembered size, seen the only way it shows: clear, then give columns.
int32_t RowsAfterClear(Tprx448Core& core) {
  core.sgData.SetRowCount(0);
  core.sgData.SetColCount(7);
  return core.sgData.RowCount();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::vector<Op> before = ReadOps(in, 12);
  const std::vector<Op> after = ReadOps(in, 4);
  const std::string bytes = in.ConsumeRemainingBytesAsString();

  Tprx448Core fast, slow;
  fast.InitGridData();
  slow.InitGridData();
  Apply(fast, before);
  Apply(slow, before);
  ExpectSameGrid(fast, slow);
  const Colours colours = Snapshot(fast);

  const std::vector<std::string_view> lines = fuzzcheck::ReferenceLines(bytes);
  int32_t firstLong = -1;
  for (size_t i = 0; i < lines.size() && firstLong < 0; ++i) {
    if (std::count(lines[i].begin(), lines[i].end(), ',') >= 7) firstLong = static_cast<int32_t>(i);
  }

  WriteFile(bytes);
  bool failed = false;
  try {
    fast.LoadFileToStringGrid(TempName());
  } catch (const GridError& e) {
    failed = true;
    FUZZ_CHECK(firstLong >= 0);
    FUZZ_CHECK(std::string_view(e.what()) == "Index Out of range Cell[Col=7 Row=" + std::to_string(firstLong) + "]");
  }
  FUZZ_CHECK(failed == (firstLong >= 0));

  if (!failed) {
    // The slow way: resize, then every line split and trimmed into its row.
    slow.sgData.SetRowCount(static_cast<int32_t>(lines.size()));
    slow.sgData.SetColCount(kLoadedColCount);
    for (size_t i = 0; i < lines.size(); ++i) slow.StringToSGRow(slow.sgData, std::string(lines[i]), static_cast<int32_t>(i), true);
    FUZZ_CHECK(fast.sgData.ColCount() == kLoadedColCount);
    if (!lines.empty()) FUZZ_CHECK(fast.sgData.RowCount() == static_cast<int32_t>(lines.size()));
  }
  ExpectSameGrid(fast, slow);
  FUZZ_CHECK(Snapshot(fast) == colours);

  // The loaded grid keeps working: edits, further loads, the row lines.
  Apply(fast, after);
  Apply(slow, after);
  ExpectSameGrid(fast, slow);
  for (int32_t r = 0; r < std::min(fast.sgData.RowCount(), 64); ++r) FUZZ_CHECK(MakeRowLine(fast.sgData.Rows(r)) == MakeRowLine(slow.sgData.Rows(r)));
  FUZZ_CHECK(RowsAfterClear(fast) == RowsAfterClear(slow));
  return 0;
}

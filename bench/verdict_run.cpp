#include "verdict_run.h"

#include <vector>

#include "bench_run.h"

namespace {

// Every cell of the checked columns good, then the last one of the
// length-checked column bad.
void FillGrid(BenchRun& r, int32_t rows) {
  griddata::Tprx448Core& core = r.Core();
  core.sgData.SetRowCount(rows);
  core.sgData.SetColCount(griddata::kLoadedColCount);
  const std::vector<uint8_t> good(static_cast<size_t>(rows), 0);
  core.SetColumnVerdicts(core.bInListTestedColumn, 0, good);
  core.SetColumnVerdicts(core.bLengthTestedInWhichCol, 0, good);
  core.SetCellFgBg(core.bLengthTestedInWhichCol, rows - 1, griddata::kClFgBad, griddata::kClBgBad);
  r.Pump();
}

// F8 from the first cell to the one bad cell, with its repaint, and the
// verdict store's search alone.
bool TimeF8(BenchRun& r, int32_t rows) {
  griddata::Tprx448Core& core = r.Core();
  BenchWindow& window = r.Window();
  for (int i = 0; i < 10 * r.Runs(); ++i) {
    window.SetCurrentCell(0, 0);
    r.Pump();
    r.Time("f8", [&] { window.PressF8(false); });
    r.Time("f8.paint", [&] { r.Pump(); });
    if (window.CurrentCol() != core.bLengthTestedInWhichCol || window.CurrentRow() != rows - 1) {
      return BenchFailed("F8 went to (%d, %d)", window.CurrentCol(), window.CurrentRow());
    }
    griddata::CellPos found;
    r.Time("find", [&] { core.Verdicts().FindBad({0, 0}, true, found); });
  }
  return true;
}

// A verdict change far from the end, with the count line and the marks it
// updates once the event loop runs.
bool TimeVerdictChange(BenchRun& r, int32_t rows) {
  griddata::Tprx448Core& core = r.Core();
  const int32_t row = rows / 2;
  for (int i = 0; i < 10 * r.Runs(); ++i) {
    const bool bad = i % 2 == 0;
    r.Time("count", [&] {
      core.SetCellFgBg(core.bInListTestedColumn, row, bad ? griddata::kClFgBad : griddata::kClFgOK,
                       bad ? griddata::kClBgBad : griddata::kClBgOK);
      r.Pump();
    });
  }
  // The count line shows only after a load; this grid had none, so read the count itself.
  const long long bad = core.Verdicts().BadCount();
  return bad == 1 || BenchFailed("%lld bad cells counted, not 1", bad);
}

// The bad-rows view over half the rows: every other row's list-checked
// cell bad (and the last row's length-checked one).
bool TimeBadRowsView(BenchRun& r, int32_t rows) {
  griddata::Tprx448Core& core = r.Core();
  BenchWindow& window = r.Window();
  std::vector<uint8_t> everyOther(static_cast<size_t>(rows), 0);
  for (size_t row = 0; row < everyOther.size(); row += 2) everyOther[row] = 1;
  core.SetColumnVerdicts(core.bInListTestedColumn, 0, everyOther);
  r.Pump();
  const int32_t badRows = (rows + 1) / 2 + (rows - 1) % 2;
  r.Figure("badrows", badRows);
  for (int i = 0; i < r.Runs(); ++i) {
    window.SetCurrentCell(0, 0);
    r.Pump();
    r.Time("view.rows", [&] { (void)core.Verdicts().BadRows(); });
    r.Time("view.on", [&] { window.PressShowBadRows(); });
    r.Time("view.on.paint", [&] { r.Pump(); });
    if (window.ViewRowCount() != badRows) {
      return BenchFailed("the bad-rows view shows %d rows, not %d", window.ViewRowCount(), badRows);
    }
    window.ScrollToEnd();
    r.Pump();
    for (int k = 0; k < 5; ++k) r.Time("view.paint", [&] { window.PaintNow(); });
    r.Time("view.f8", [&] { window.PressF8(false); });
    r.Pump();
    r.Time("view.off", [&] {
      window.PressShowBadRows();
      r.Pump();
    });
    if (window.ViewRowCount() != rows) {
      return BenchFailed("%d rows shown after the bad-rows view, not %d", window.ViewRowCount(), rows);
    }
  }
  return true;
}

}  // namespace

int RunVerdictChild(int& argc, char** argv, int32_t rows, int runs) {
  BenchRun r(argc, argv, runs);
  FillGrid(r, rows);
  if (!TimeF8(r, rows) || !TimeVerdictChange(r, rows) || !TimeBadRowsView(r, rows)) return 1;
  r.Figure("rows", rows);
  r.Print();
  return 0;
}

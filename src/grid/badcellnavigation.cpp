#include "grid/badcellnavigation.h"

#include <QApplication>

#include "grid/gridwidget.h"

namespace prx448 {

namespace {

void SystemBeep() { QApplication::beep(); }
Beeper beeper = &SystemBeep;

}  // namespace

void SetBeeper(Beeper b) { beeper = b != nullptr ? b : &SystemBeep; }

void Beep() { beeper(); }

bool JumpToBadCell(GridWidget& grid, const griddata::VerdictStore& verdicts, bool forward) {
  if (grid.IsEditing()) grid.SetCurrentCell(grid.CurrentCol(), grid.CurrentRow());  // closes the edit
  griddata::CellPos found;
  if (!verdicts.FindBad({grid.CurrentCol(), grid.CurrentRow()}, forward, found)) {
    beeper();
    return false;
  }
  grid.SetCurrentCell(found.col, found.row);
  return true;
}

bool GoToBadCellInRows(GridWidget& grid, const griddata::VerdictStore& verdicts, int first, int last) {
  griddata::CellPos found;
  if (!verdicts.FirstBadInRows(first, last, found)) return false;
  grid.SetCurrentCell(found.col, found.row);
  return true;
}

}  // namespace prx448

#include "grid/badcellnavigation.h"

#include <QApplication>

namespace prx448 {

namespace {

void SystemBeep() { QApplication::beep(); }
Beeper beeper = &SystemBeep;

}  // namespace

void SetBeeper(Beeper b) { beeper = b != nullptr ? b : &SystemBeep; }

void Beep() { beeper(); }

std::optional<griddata::CellPos> NextBadCell(const griddata::VerdictStore& verdicts, griddata::CellPos from,
                                             bool forward) {
  griddata::CellPos found;
  if (!verdicts.FindBad(from, forward, found)) {
    beeper();
    return std::nullopt;
  }
  return found;
}

std::optional<griddata::CellPos> FirstBadCellInRows(const griddata::VerdictStore& verdicts, int first, int last) {
  griddata::CellPos found;
  if (!verdicts.FirstBadInRows(first, last, found)) return std::nullopt;
  return found;
}

}  // namespace prx448

#pragma once
// Where F8 and Shift+F8, and a click on a scroll-bar mark, go: the bad cell
// they ask for, which the grid widget then makes current. The search knows
// nothing of the widget.

#include <optional>

#include "griddata/checks/verdict_store.h"

namespace prx448 {

// The next (forward) or previous bad cell after `from` in reading order,
// wrapping round at the ends. Beeps when no cell is bad.
std::optional<griddata::CellPos> NextBadCell(const griddata::VerdictStore& verdicts, griddata::CellPos from,
                                             bool forward);

// The first bad cell of rows first to last, if any.
std::optional<griddata::CellPos> FirstBadCellInRows(const griddata::VerdictStore& verdicts, int first, int last);

// What a jump with no bad cell does; QApplication::beep unless replaced (tests).
using Beeper = void (*)();
void SetBeeper(Beeper beeper);
// The beep of a search that found nothing.
void Beep();

}  // namespace prx448

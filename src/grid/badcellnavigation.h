#pragma once
// Moving the current cell to the bad cells: F8 and Shift+F8, and a click on
// a scroll-bar mark.

#include "griddata/verdict_store.h"

class GridWidget;

namespace prx448 {

// Makes the next (forward) or previous bad cell in reading order current,
// wrapping round at the ends, and scrolls it into view. Closes an open edit
// first, so the search sees the verdict of its closing re-check. Beeps and
// leaves the current cell where it is when no cell is bad.
bool JumpToBadCell(GridWidget& grid, const griddata::VerdictStore& verdicts, bool forward);

// Makes the first bad cell of rows first to last current; false if none.
bool GoToBadCellInRows(GridWidget& grid, const griddata::VerdictStore& verdicts, int first, int last);

// What a jump with no bad cell does; QApplication::beep unless replaced (tests).
using Beeper = void (*)();
void SetBeeper(Beeper beeper);
// The beep of a search that found nothing.
void Beep();

}  // namespace prx448

#pragma once
// The grid as assistive technology sees it: a table of the rows the view
// shows by the grid's columns, whose cells are made only when asked for (a
// big grid would need millions otherwise), each named by its text and, in
// the checked columns, described by the explanation of its verdict.

#include <QAccessible>

class GridWidget;

namespace prx448 {

// Makes the accessibility of every GridWidget the table below; once per
// program, before the first grid is asked for its interface.
void InstallGridAccessibility();

// The index of cell (col, viewRow) among the table's children. The table's
// rows are the rows on screen, view rows (gridwidget.h).
int AccessibleCellIndex(const GridWidget& grid, int col, int viewRow);

// Events for screen readers: the current cell has moved; the description of
// the cell (col, grid row `row`) has changed (its verdict under an open
// edit); the grid's size or contents, or the rows the view shows, changed as
// a whole (after a load).
void NotifyCurrentCell(GridWidget& grid);
void NotifyCellDescription(GridWidget& grid, int col, int row);
void NotifyGridReset(GridWidget& grid);

// Where those events go: QAccessible::updateAccessibility unless replaced,
// e.g. by a test on a platform without an accessibility bridge. The
// default sends nothing while no assistive technology listens.
using AccessibleEventSink = void (*)(QAccessibleEvent* event);
void SetAccessibleEventSink(AccessibleEventSink sink);

}  // namespace prx448

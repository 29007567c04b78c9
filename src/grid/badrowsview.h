#pragma once
// The bad-rows view: the grid showing only the rows that hold at least one
// bad cell, in file order, turned on and off by Ctrl+Shift+B or the check
// item "Show only rows with bad cells" of the grid's context menu.
//
// The rows are chosen when the view is turned on and stay until it is turned
// off, so a row whose last bad cell is fixed stays in view and never vanishes
// under the cursor, as a spreadsheet's filter behaves. Every command in the
// view acts on the real rows through the widget's row map (gridwidget.h); a
// load shows every row again.

#include <QObject>

#include "griddata/checks/verdict_store.h"

class GridWidget;
class QAction;

class BadRowsView : public QObject {
  Q_OBJECT

 public:
  // A child of the grid widget; its toggle is the grid's command
  // GridCommand::ShowBadRows (gridcommands.h), Ctrl+Shift+B.
  BadRowsView(GridWidget* grid, const griddata::VerdictStore& verdicts);

  QAction* ToggleAction() const { return toggle_; }
  bool IsOn() const;
  // On: the rows with a bad cell now, found from the verdicts' block sums
  // without reading a cell. Off: every row.
  void SetOn(bool on);

 private:
  GridWidget* grid_;
  const griddata::VerdictStore& verdicts_;
  QAction* toggle_;
};

#pragma once
// The grid's narrowed views: the rows with a bad cell ("Show only rows with
// bad cells", a check item), the rows like the current cell (Ctrl+Shift+L,
// "Show only rows like this cell": those whose cell in the current column
// holds exactly its text), and every row again ("Show all rows").
//
// A view is narrowed on the one shown, so views stack: the bad rows, then of
// those the rows of one city. Ctrl+Shift+B shows every row again from any
// narrowed view and, with every row shown, the bad rows; the menu shows the
// key beside the item it does now.
//
// The rows are chosen when the view is narrowed and stay until it changes,
// so a row whose text is fixed stays in view and never vanishes under the
// cursor, as a spreadsheet's filter behaves. Every command in the view acts
// on the real rows through the widget's row map (gridwidget.h); a load shows
// every row again.

#include <QObject>
#include <QString>
#include <functional>

#include "griddata/checks/verdict_store.h"

class GridWidget;
class QAction;

class RowViews : public QObject {
  Q_OBJECT

 public:
  // Runs a pass over the rows shown with the look of a long command.
  using RunBusy = std::function<void(const QString& label, const std::function<void()>& pass)>;

  // A child of the grid widget; binds the grid's commands ShowBadRows,
  // ShowRowsLikeCell and ShowAllRows (gridcommands.h).
  RowViews(GridWidget* grid, const griddata::VerdictStore& verdicts, RunBusy runBusy);

  QAction* BadRowsAction() const { return badRows_; }
  QAction* LikeCellAction() const { return likeCell_; }
  QAction* AllRowsAction() const { return allRows_; }

  // On: of the rows shown, those with a bad cell now, found from the
  // verdicts' block sums without reading a cell. Off: every row.
  void SetBadRows(bool on);
  // Of the rows shown, those whose cell in the current column holds exactly
  // the current cell's text; the current cell stays where it is.
  void ShowRowsLikeCell();
  void ShowAllRows();

 private:
  // The check mark, what can be chosen and where Ctrl+Shift+B is, after
  // any change of the rows shown.
  void Follow();

  GridWidget* grid_;
  const griddata::VerdictStore& verdicts_;
  RunBusy runBusy_;
  QAction* badRows_;
  QAction* likeCell_;
  QAction* allRows_;
  bool badRowsInView_ = false;  // the view shown was narrowed to the bad rows
};

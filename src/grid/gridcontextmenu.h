#pragma once
// The grid's context menu, on a right click or the Menu key: the grid's
// commands that have a menu text (gridcommands.h), each with its underlined
// letter and its key: Cut, Copy, Paste; Undo, Redo; Find…, Replace…, Go to
// row…; the narrowed views' items (rowviews.h) and "Copy list of bad cells",
// which puts the list of bad cells (bad_cell_list.h) on the clipboard as
// text.

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class GridWidget;

class GridContextMenu : public QObject {
  Q_OBJECT

 public:
  using ListMaker = std::function<QString()>;
  // A child of the grid widget; binds "Copy list of bad cells".
  GridContextMenu(GridWidget* grid, ListMaker badCellList);

  // The menu at the current cell, with the keyboard focus moved into the
  // grid: the Menu key pressed while another control of the window has it.
  void OpenAtCurrentCell();

 private:
  void Open(const QPoint& globalPos);
  void CopyBadCells();

  GridWidget* grid_;
  ListMaker badCellList_;
};

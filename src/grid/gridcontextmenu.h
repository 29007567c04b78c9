#pragma once
// The grid's context menu, on a right click or the Menu key: the narrowed
// views' items (rowviews.h) and "Copy list of bad cells", which puts the list of bad cells (bad_cell_list.h) on the
// clipboard as text. The menu is the grid widget's list of actions
// (Qt::ActionsContextMenu): every action added to the grid widget, for its
// shortcut or otherwise, is an item of this menu too.

#include <QObject>
#include <QString>
#include <functional>

class GridWidget;
class QAction;

class GridContextMenu : public QObject {
  Q_OBJECT

 public:
  using ListMaker = std::function<QString()>;
  // A child of the grid widget. The narrowed views have made their items
  // the grid's actions already, so they come first.
  GridContextMenu(GridWidget* grid, ListMaker badCellList);

  QAction* CopyBadCellsAction() const { return copyBadCells_; }

 private:
  void CopyBadCells();

  ListMaker badCellList_;
  QAction* copyBadCells_;
};

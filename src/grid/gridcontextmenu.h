#pragma once
// The grid's context menu, on a right click or the Menu key: the grid
// widget's list of actions, the bad-rows view's check item "Show only rows
// with bad cells" first.

#include <QObject>

class GridWidget;

class GridContextMenu : public QObject {
  Q_OBJECT

 public:
  // A child of the grid widget.
  explicit GridContextMenu(GridWidget* grid);
};

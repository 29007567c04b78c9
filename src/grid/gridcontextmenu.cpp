#include "grid/gridcontextmenu.h"

#include "grid/gridwidget.h"

GridContextMenu::GridContextMenu(GridWidget* grid) : QObject(grid) {
  // The menu of the grid's actions, at the mouse or, for the Menu key, at
  // the current cell (GridWidget::inputMethodQuery).
  grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

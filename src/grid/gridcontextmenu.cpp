#include "grid/gridcontextmenu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include "grid/gridwidget.h"
#include "grid/handlerguard.h"

GridContextMenu::GridContextMenu(GridWidget* grid, ListMaker badCellList)
    : QObject(grid), badCellList_(std::move(badCellList)), copyBadCells_(new QAction(QStringLiteral("Copy list of bad cells"), this)) {
  copyBadCells_->setObjectName(QStringLiteral("acCopyBadCells"));
  grid->addAction(copyBadCells_);
  connect(copyBadCells_, &QAction::triggered, this, &GridContextMenu::CopyBadCells);
  // The menu of the grid's actions, at the mouse or, for the Menu key, at
  // the current cell (GridWidget::inputMethodQuery).
  grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void GridContextMenu::CopyBadCells() {
  prx448::RunHandler([this] { QGuiApplication::clipboard()->setText(badCellList_()); });
}

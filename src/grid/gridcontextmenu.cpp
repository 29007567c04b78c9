#include "grid/gridcontextmenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "grid/gridcommands.h"
#include "grid/gridwidget.h"
#include "grid/handlerguard.h"

GridContextMenu::GridContextMenu(GridWidget* grid, ListMaker badCellList)
    : QObject(grid), grid_(grid), badCellList_(std::move(badCellList)) {
  grid->Commands().Bind(GridCommand::CopyBadCells, [this] { CopyBadCells(); });
  grid->setContextMenuPolicy(Qt::DefaultContextMenu);
  connect(grid, &GridWidget::contextMenuAsked, this, &GridContextMenu::Open);
}

void GridContextMenu::Open(const QPoint& globalPos) {
  QMenu menu(grid_);
  menu.setObjectName(QStringLiteral("gridContextMenu"));
  grid_->Commands().FillMenu(menu);
  if (menu.isEmpty()) return;
  menu.exec(globalPos);
}

void GridContextMenu::OpenAtCurrentCell() {
  grid_->setFocus(Qt::ShortcutFocusReason);
  const QRect cell = static_cast<QWidget*>(grid_)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  Open(grid_->mapToGlobal(cell.isValid() ? cell.center() : QPoint(0, 0)));
}

void GridContextMenu::CopyBadCells() {
  prx448::RunHandler([this] { QGuiApplication::clipboard()->setText(badCellList_()); });
}

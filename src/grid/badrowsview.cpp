#include "grid/badrowsview.h"

#include <QAction>

#include "grid/gridcommands.h"
#include "grid/gridwidget.h"
#include "grid/handlerguard.h"

BadRowsView::BadRowsView(GridWidget* grid, const griddata::VerdictStore& verdicts)
    : QObject(grid), grid_(grid), verdicts_(verdicts), toggle_(grid->Commands().Action(GridCommand::ShowBadRows)) {
  // The action has toggled its check mark before it runs the command.
  grid_->Commands().Bind(GridCommand::ShowBadRows, [this] { SetOn(toggle_->isChecked()); });
  // The check mark follows the widget, which shows every row again by itself
  // when the row count changes.
  connect(grid_, &GridWidget::rowMappingChanged, this, [this] { toggle_->setChecked(IsOn()); });
}

bool BadRowsView::IsOn() const { return !grid_->ShowsAllRows(); }

void BadRowsView::SetOn(bool on) {
  prx448::RunHandler([&] {
    if (on) {
      grid_->ShowOnlyRows(verdicts_.BadRows());
    } else {
      grid_->ShowAllRows();
    }
  });
  toggle_->setChecked(IsOn());
}

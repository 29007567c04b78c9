#include "grid/badrowsview.h"

#include <QAction>

#include "grid/gridwidget.h"
#include "grid/handlerguard.h"

BadRowsView::BadRowsView(GridWidget* grid, const griddata::VerdictStore& verdicts)
    : QObject(grid), grid_(grid), verdicts_(verdicts), toggle_(new QAction(QStringLiteral("Show only rows with bad cells"), this)) {
  toggle_->setObjectName(QStringLiteral("acShowBadRows"));
  toggle_->setCheckable(true);
  toggle_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
  toggle_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  grid_->addAction(toggle_);
  connect(toggle_, &QAction::triggered, this, &BadRowsView::SetOn);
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

#include "grid/gridundo.h"

#include <QPoint>
#include <algorithm>
#include <QRect>
#include <utility>
#include <vector>

#include "grid/gridwidget.h"
#include "grid/handlerguard.h"

GridUndo::GridUndo(GridWidget* widget) : QObject(widget), widget_(widget) {
  connect(widget, &GridWidget::editOpened, this, &GridUndo::EditOpened);
  connect(widget, &GridWidget::editClosed, this, &GridUndo::EditClosed);
  connect(widget, &GridWidget::undoRequested, this, &GridUndo::Undo);
  connect(widget, &GridWidget::redoRequested, this, &GridUndo::Redo);
}

void GridUndo::AddStep(const griddata::CellChange& change) {
  if (widget_->Grid() != nullptr) history_.AddStep(*widget_->Grid(), {change});
}

void GridUndo::RunBusy(const QString& label, const std::function<void()>& pass) const {
  if (busy_) {
    busy_(label, pass);
  } else {
    pass();
  }
}

GridUndo::Outcome GridUndo::Run(const QString& busyLabel, const griddata::WriteSource& source,
                                const griddata::CellWritten& also, bool joinOpenEdit) {
  Outcome outcome;
  griddata::StringGrid* grid = widget_->Grid();
  if (grid == nullptr) return outcome;
  const griddata::CellWritten written = [&](int32_t col, int32_t row, std::string_view before, std::string_view after) {
    if (recheck_) recheck_(col, row);
    if (also) also(col, row, before, after);
  };
  griddata::BatchOutcome tried;
  RunBusy(busyLabel, [&] { tried = griddata::ApplyAsOneStep(*grid, history_, source, written, joinOpenEdit); });
  outcome.cells = tried.cells;
  if (tried.tooLargeToUndo) {
    // Nothing has changed yet: the user decides.
    if (!askTooLarge_ || !askTooLarge_(tried.cells)) {
      outcome.declined = true;
      outcome.cells = 0;
      return outcome;
    }
    outcome.undoable = false;
    try {
      RunBusy(busyLabel, [&] { outcome.cells = griddata::ApplyWithoutUndo(*grid, history_, source, written); });
    } catch (...) {
      emit cellsWritten();
      throw;
    }
  }
  if (outcome.cells > 0) emit cellsWritten();
  return outcome;
}

void GridUndo::EditOpened() {
  prx448::RunHandler([this] {
    if (widget_->Grid() == nullptr) return;
    history_.Begin(*widget_->Grid());
    history_.Note(*widget_->Grid(), widget_->CurrentCol(), widget_->CurrentRow());
  });
}

void GridUndo::EditClosed() {
  prx448::RunHandler([this] {
    if (widget_->Grid() != nullptr) history_.End(*widget_->Grid());
  });
}

void GridUndo::Undo() {
  prx448::RunHandler([this] { Restore(true); });
}

void GridUndo::Redo() {
  prx448::RunHandler([this] { Restore(false); });
}

void GridUndo::Restore(bool undo) {
  griddata::StringGrid* grid = widget_->Grid();
  if (grid == nullptr) return;
  // Rows the view has stopped showing since the change come back into it.
  const bool allShown = widget_->RowMapping().IsIdentity();
  std::vector<int32_t> rows;
  const griddata::EditStep::Restored restored = [&](int32_t col, int32_t row) {
    if (recheck_) recheck_(col, row);
    if (!allShown && widget_->RowMapping().ToViewRow(row) < 0) rows.push_back(row);
  };
  const griddata::EditStep* step = nullptr;
  RunBusy(undo ? QStringLiteral("Undoing") : QStringLiteral("Redoing"), [&] {
    step = undo ? history_.Undo(*grid, restored) : history_.Redo(*grid, restored);
  });
  if (step == nullptr) return;
  emit cellsWritten();
  if (!rows.empty()) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    widget_->RevealRows(std::move(rows));
  }
  widget_->SelectBlock(QRect(QPoint(step->left, step->top), QPoint(step->right, step->bottom)));
}

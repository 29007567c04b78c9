#include "grid/gridundo.h"

#include <iterator>

#include "grid/gridclipboard.h"
#include "grid/gridwidget.h"
#include "grid/handlerguard.h"

GridUndo::GridUndo(GridWidget* widget, GridClipboard* clipboard) : QObject(widget), widget_(widget) {
  connect(widget, &GridWidget::editOpened, this, &GridUndo::EditOpened);
  connect(widget, &GridWidget::editClosed, this, &GridUndo::EditClosed);
  connect(clipboard, &GridClipboard::cellsAboutToChange, this, &GridUndo::ClipboardAboutToWrite);
  connect(clipboard, &GridClipboard::cellAboutToChange, this, &GridUndo::ClipboardAboutToChange);
  connect(clipboard, &GridClipboard::writeEnded, this, &GridUndo::ClipboardWrote);
  connect(widget, &GridWidget::undoRequested, this, &GridUndo::Undo);
  connect(widget, &GridWidget::redoRequested, this, &GridUndo::Redo);
}

void GridUndo::JoinOpenEdit(std::vector<griddata::CellChange> changes) {
  if (!widget_->IsEditing()) {
    history_.AddStep(std::move(changes));
    return;
  }
  joined_.insert(joined_.end(), std::make_move_iterator(changes.begin()), std::make_move_iterator(changes.end()));
}

void GridUndo::EditOpened() {
  std::vector<griddata::CellChange>().swap(joined_);
  prx448::RunHandler([this] {
    if (widget_->Grid() == nullptr) return;
    history_.Begin(*widget_->Grid());
    history_.Note(*widget_->Grid(), widget_->CurrentCol(), widget_->CurrentRow());
  });
}

void GridUndo::EditClosed() {
  std::vector<griddata::CellChange> joined;
  joined.swap(joined_);
  const bool anyJoined = !joined.empty();
  prx448::RunHandler([&] {
    if (widget_->Grid() != nullptr) history_.End(*widget_->Grid(), std::move(joined));
  });
  if (anyJoined && history_.UndoSteps() == 0) emit joinedStepTooLarge();
}

void GridUndo::ClipboardAboutToWrite() {
  prx448::RunHandler([this] {
    if (widget_->Grid() != nullptr) history_.Begin(*widget_->Grid());
  });
}

void GridUndo::ClipboardAboutToChange(int col, int row) {
  prx448::RunHandler([&] {
    if (widget_->Grid() != nullptr) history_.Note(*widget_->Grid(), col, row);
  });
}

void GridUndo::ClipboardWrote() {
  // Closes the step even when the write changed nothing: a step left open
  // would make the next change forget the whole history.
  prx448::RunHandler([this] {
    if (widget_->Grid() != nullptr) history_.End(*widget_->Grid());
  });
}

void GridUndo::Undo() {
  prx448::RunHandler([this] {
    if (widget_->Grid() != nullptr) Show(history_.Undo(*widget_->Grid()));
  });
}

void GridUndo::Redo() {
  prx448::RunHandler([this] {
    if (widget_->Grid() != nullptr) Show(history_.Redo(*widget_->Grid()));
  });
}

void GridUndo::Show(const griddata::EditStep* step) {
  if (step == nullptr) return;
  QList<QRect> cells;
  std::vector<int32_t> rows;
  cells.reserve(static_cast<qsizetype>(step->cells.size()));
  for (const griddata::CellChange& c : step->cells) {
    cells.append(QRect(c.col, c.row, 1, 1));
    if (rows.empty() || rows.back() != c.row) rows.push_back(c.row);
  }
  emit cellsRestored(cells);
  // Rows the view has stopped showing since the change come back into it.
  widget_->RevealRows(std::move(rows));
  widget_->SelectBlock(QRect(QPoint(step->left, step->top), QPoint(step->right, step->bottom)));
}

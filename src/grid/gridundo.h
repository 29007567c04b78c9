#pragma once
// Undo and redo of the user's changes in the grid widget: an edit from its
// opening to its close, a cut, a paste. Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z,
// while browsing; inside an open editor those keys stay the edit box's own.
// The restored cells go to the window's one-cell re-check through
// cellsRestored, and the change's block becomes the selected block with the
// current cell at its top-left corner; rows of it that the view has stopped
// showing are shown again.

#include <QList>
#include <QObject>
#include <QRect>
#include <utility>
#include <vector>

#include "griddata/editing/edit_history.h"

class GridClipboard;
class GridWidget;

class GridUndo : public QObject {
  Q_OBJECT

 public:
  // Follows the widget's edits and the clipboard's cuts and pastes; a child
  // of the widget.
  GridUndo(GridWidget* widget, GridClipboard* clipboard);

  // Forgets every step, as a load must.
  void Clear() { history_.Clear(); }
  const griddata::EditHistory& History() const { return history_; }
  // Changes already written and checked (a replace) as one step.
  void AddStep(std::vector<griddata::CellChange> changes) { history_.AddStep(std::move(changes)); }
  // Changes already written and checked while an edit is open (the fill of
  // the block from it): part of the edit's step, made when it closes; with
  // no edit open, a step of their own.
  void JoinOpenEdit(std::vector<griddata::CellChange> changes);

 signals:
  // Cells whose text an undo or a redo wrote, one 1 x 1 rectangle each.
  void cellsRestored(const QList<QRect>& cells);
  // The changes joined to an edit made a step too large for the history,
  // which has forgotten every step.
  void joinedStepTooLarge();

 private:
  void EditOpened();
  void EditClosed();
  void ClipboardAboutToWrite();
  void ClipboardAboutToChange(int col, int row);
  void ClipboardWrote();
  void Undo();
  void Redo();
  void Show(const griddata::EditStep* step);

  GridWidget* widget_;
  griddata::EditHistory history_;
  std::vector<griddata::CellChange> joined_;  // to the open edit's step
};

#pragma once
// Undo and redo of the user's changes in the grid widget, and the one way
// its commands change many cells. Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z, while
// browsing; inside an open editor those keys stay the edit box's own. An
// edit is a step from its opening to its close; a cut, a paste, a fill, a
// Replace All and a Change All run their writes through Run, which makes
// each one step (griddata/editing/cell_batch.h) and asks before a change
// too large to undo. Every cell a change or an undo writes is checked again
// at once, and cellsWritten follows; the undone change's block becomes the
// selected block, its rows shown again where the view had stopped showing
// them.

#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "griddata/editing/cell_batch.h"
#include "griddata/editing/edit_history.h"

class GridWidget;

class GridUndo : public QObject {
  Q_OBJECT

 public:
  // The one-cell check of a cell whose text was written.
  using Recheck = std::function<void(int32_t col, int32_t row)>;
  // Asked before a change of `cells` cells too large to undo: make it anyway?
  using AskTooLarge = std::function<bool(int64_t cells)>;
  // Runs a long pass with a sign of work, under `label`.
  using Busy = std::function<void(const QString& label, const std::function<void()>& pass)>;

  // Follows the widget's edits and undo keys; a child of the widget.
  explicit GridUndo(GridWidget* widget);
  void SetRecheck(Recheck recheck) { recheck_ = std::move(recheck); }
  void SetAskTooLarge(AskTooLarge ask) { askTooLarge_ = std::move(ask); }
  void SetBusy(Busy busy) { busy_ = std::move(busy); }

  // Forgets every step, as a load must.
  void Clear() { history_.Clear(); }
  const griddata::EditHistory& History() const { return history_; }
  // For tests: a history that keeps at most `maxBytes`.
  void LimitHistoryForTests(size_t maxBytes) { history_ = griddata::EditHistory(maxBytes); }
  // One cell already written and checked (a Replace) as a step.
  void AddStep(const griddata::CellChange& change);

  struct Outcome {
    int64_t cells = 0;      // changed
    bool undoable = true;   // false: made after the user agreed it cannot be undone
    bool declined = false;  // too large to undo, and the user said No: nothing changed
  };
  // Makes `source`'s writes one step, each changed cell checked again and
  // told to `also`; with joinOpenEdit, together with the open edit's change
  // (the fill of the block from it). Errors go on, every cell given back.
  Outcome Run(const QString& busyLabel, const griddata::WriteSource& source, const griddata::CellWritten& also = {},
              bool joinOpenEdit = false);

 signals:
  // After a change made through Run, an undo or a redo wrote cells (each
  // one checked again already).
  void cellsWritten();

 private:
  void EditOpened();
  void EditClosed();
  void Undo();
  void Redo();
  void Restore(bool undo);
  void RunBusy(const QString& label, const std::function<void()>& pass) const;

  GridWidget* widget_;
  griddata::EditHistory history_;
  Recheck recheck_;
  AskTooLarge askTooLarge_;
  Busy busy_;
};

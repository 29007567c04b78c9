#pragma once
// Alt+Enter or Ctrl+Enter in the cell editor with a block of two or more
// cells: the editor's text goes into every cell of the block, in the rows
// the view shows only, as one undo step with the edit itself. Exactly the
// cells whose text changed are checked again; a long fill shows its
// progress as Replace All does, and one too large for the undo history
// says so once it is done.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <functional>

class GridUndo;
class GridWidget;

class BlockFill : public QObject {
  Q_OBJECT

 public:
  // The one-cell check of a cell whose text the fill changed.
  using Recheck = std::function<void(int32_t col, int32_t row)>;

  // Follows `grid`'s fill requests; the progress dialog belongs to `window`.
  BlockFill(QWidget* window, GridWidget* grid, GridUndo* undo, Recheck recheck);

 private:
  void Fill(const QRect& viewBlock);

  QWidget* window_;
  QPointer<GridWidget> grid_;
  QPointer<GridUndo> undo_;
  Recheck recheck_;
};

#pragma once
// Alt+Enter or Ctrl+Enter in the cell editor with a block of two or more
// cells: the editor's text goes into every cell of the block, in the rows
// the view shows only, as one undo step with the edit itself. Exactly the
// cells whose text changed are checked again; a long fill shows its
// progress as Replace All does, and one too large for the undo history is
// asked about before it is made.

#include <QObject>
#include <QPointer>
#include <QRect>

class GridUndo;
class GridWidget;

class BlockFill : public QObject {
  Q_OBJECT

 public:
  // Follows `grid`'s fill requests, writing through `undo`.
  BlockFill(QWidget* window, GridWidget* grid, GridUndo* undo);

 private:
  void Fill(const QRect& viewBlock);

  QPointer<GridWidget> grid_;
  QPointer<GridUndo> undo_;
};

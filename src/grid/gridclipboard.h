#pragma once
// The grid widget's clipboard: Ctrl+C, Ctrl+X and Ctrl+V on the selected
// block, while browsing. A copy puts the block on the clipboard as lines of
// tab-separated cells, each line ended by CR LF, both as text and in a format
// of its own with the cells' very bytes; a paste takes those bytes where they
// are there, else the text, and writes its lines downwards from the block's
// top-left cell, cut off at the grid's right and bottom edges. Its lines end
// as a data file's do (griddata::LineCursor): at CR LF, a lone CR or a lone
// LF, and a break at the very end starts no further line.
//
// The block and a paste run over the widget's view rows: where the view shows
// only some rows, a copy takes the rows shown and a paste fills them
// downwards. What it tells of the cells it writes is in grid rows.

#include <QList>
#include <QObject>
#include <QRect>

class GridWidget;

class GridClipboard : public QObject {
  Q_OBJECT

 public:
  // Follows the widget's clipboard keys; a child of the widget.
  explicit GridClipboard(GridWidget* widget);

 signals:
  // Before a cut or a paste writes: blocks holding every cell it may write
  // (one block, unless the view shows only some rows).
  void cellsAboutToChange(const QList<QRect>& blocks);
  // Then, before each cell whose text it changes is written, that cell.
  void cellAboutToChange(int col, int row);
  // After it: the cells whose text it changed, as runs of neighbouring cells
  // of a row. Not sent when it changed no text.
  void cellsChanged(const QList<QRect>& runs);
  // Last, on every path that sent cellsAboutToChange, a failure's included:
  // the writing is over.
  void writeEnded();

 private:
  // The clipboard keys' slots: each runs its command through the handler
  // guard, so an error in it (a copy too large for memory) is reported and
  // ends the command, and goes no further.
  void Copy();
  void Cut();
  void Paste();
  // The commands themselves. A cut copies first, so a copy that fails leaves
  // every cell of the block as it was.
  void CopyBlock();
  void CutBlock();
  void PasteBlock();
  // The view rows first to last of columns left to right, as blocks of grid
  // cells: neighbouring grid rows make one block.
  QList<QRect> GridBlocks(int left, int right, int firstViewRow, int lastViewRow) const;

  GridWidget* widget_;
};

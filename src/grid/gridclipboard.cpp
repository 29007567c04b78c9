// The grid's clipboard keys: Ctrl+C, Ctrl+X and Ctrl+V on the selected block.
// The block and a paste run over view rows: where the view shows only some
// rows, a copy takes the rows shown and a paste fills them downwards.

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>
#include <climits>
#include <string>

#include "grid/gridwidget.h"
#include "grid/gridconversions.h"

using gridconv::ClampToInt;
using gridconv::FromUtf8;

namespace {

// Clipboard format with the copied cells' own bytes. The plain text shows
// each byte that is not valid UTF-8 as U+FFFD; a paste in the grid takes
// these bytes instead, so a cut and a paste bring back the very cells.
const QString kCellBytesFormat = QStringLiteral("application/x-prx448-cell-bytes");

// The cells a cut or a paste changed, as runs of neighbouring cells of one
// row: a paste of many lines reports one entry a line, not one a cell.
class ChangedRuns {
 public:
  void Add(int col, int row) {
    if (!runs_.isEmpty() && runs_.back().top() == row && runs_.back().right() + 1 == col) {
      runs_.back().setRight(col);
    } else {
      runs_.append(QRect(col, row, 1, 1));
    }
  }
  const QList<QRect>& Runs() const { return runs_; }

 private:
  QList<QRect> runs_;
};

}  // namespace

void GridWidget::CopySelection() {
  const QRect block = ViewSelection();
  std::string text;
  for (int viewRow = block.top(); viewRow <= block.bottom(); ++viewRow) {
    const int row = GridRowOf(viewRow);
    for (int col = block.left(); col <= block.right(); ++col) {
      if (col > block.left()) text += '\t';
      text += grid_->CellText(col, row);
    }
    text += "\r\n";
  }
  auto* mime = new QMimeData;
  mime->setText(FromUtf8(text));
  mime->setData(kCellBytesFormat, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  QGuiApplication::clipboard()->setMimeData(mime);
}

void GridWidget::CutSelection() {
  CopySelection();
  const QRect block = ViewSelection();
  emit cellsAboutToChangeByClipboard(GridBlocks(block.left(), block.right(), block.top(), block.bottom()));
  ChangedRuns changed;
  for (int viewRow = block.top(); viewRow <= block.bottom(); ++viewRow) {
    const int row = GridRowOf(viewRow);
    for (int col = block.left(); col <= block.right(); ++col) {
      if (!grid_->CellText(col, row).empty()) {
        emit cellAboutToChangeByClipboard(col, row);
        changed.Add(col, row);
      }
      grid_->SetCells(col, row, {});
    }
  }
  // Every changed cell is written, so it has asked for its own repaint.
  if (!changed.Runs().isEmpty()) emit cellsChangedByClipboard(changed.Runs());
}

void GridWidget::PasteClipboard() {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  const QByteArray bytes = mime != nullptr && mime->hasFormat(kCellBytesFormat)
                               ? mime->data(kCellBytesFormat)
                               : QGuiApplication::clipboard()->text().toUtf8();
  const std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
  const QRect block = ViewSelection();
  const auto lines = static_cast<int64_t>(std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r'));
  const int lastViewRow = ClampToInt(std::min<int64_t>(block.top() + lines, ViewRowCount() - 1));
  emit cellsAboutToChangeByClipboard(GridBlocks(block.left(), grid_->ColCount() - 1, block.top(), lastViewRow));
  ChangedRuns changed;
  int viewRow = block.top();
  size_t pos = 0;
  while (pos < text.size() && viewRow < ViewRowCount()) {
    const int row = GridRowOf(viewRow);
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;

    int col = block.left();
    size_t start = 0;
    while (col < grid_->ColCount()) {
      size_t tab = line.find('\t', start);
      const bool last = tab == std::string_view::npos;
      if (last) tab = line.size();
      const std::string_view piece = line.substr(start, tab - start);
      // As the cell will keep it.
      if (griddata::CutAtNul(piece) != grid_->CellText(col, row)) {
        emit cellAboutToChangeByClipboard(col, row);
        changed.Add(col, row);
      }
      grid_->SetCells(col, row, piece);
      ++col;
      if (last) break;
      start = tab + 1;
    }
    ++viewRow;
  }
  // Every changed cell is written, so it has asked for its own repaint.
  if (!changed.Runs().isEmpty()) emit cellsChangedByClipboard(changed.Runs());
}

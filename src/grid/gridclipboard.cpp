#include "grid/gridclipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "grid/gridconversions.h"
#include "grid/gridwidget.h"
#include "grid/handlerguard.h"
#include "griddata/format/file_format.h"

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

// Sends writeEnded when the write leaves its scope, by its end or by an
// error: what it began is always closed.
class WriteEnd {
 public:
  explicit WriteEnd(GridClipboard* clipboard) : clipboard_(clipboard) {}
  ~WriteEnd() { emit clipboard_->writeEnded(); }
  WriteEnd(const WriteEnd&) = delete;
  WriteEnd& operator=(const WriteEnd&) = delete;

 private:
  GridClipboard* clipboard_;
};

}  // namespace

GridClipboard::GridClipboard(GridWidget* widget) : QObject(widget), widget_(widget) {
  connect(widget, &GridWidget::copyRequested, this, &GridClipboard::Copy);
  connect(widget, &GridWidget::cutRequested, this, &GridClipboard::Cut);
  connect(widget, &GridWidget::pasteRequested, this, &GridClipboard::Paste);
}

QList<QRect> GridClipboard::GridBlocks(int left, int right, int firstViewRow, int lastViewRow) const {
  const griddata::RowMap& rows = widget_->RowMapping();
  if (rows.IsIdentity()) return {QRect(QPoint(left, firstViewRow), QPoint(right, lastViewRow))};
  QList<QRect> blocks;
  for (int v = firstViewRow; v <= lastViewRow; ++v) {
    const int row = rows.ToGridRow(v);
    if (!blocks.isEmpty() && blocks.back().bottom() + 1 == row) {
      blocks.back().setBottom(row);
    } else {
      blocks.append(QRect(QPoint(left, row), QPoint(right, row)));
    }
  }
  return blocks;
}

void GridClipboard::Copy() {
  prx448::RunHandler([this] { CopyBlock(); });
}

void GridClipboard::Cut() {
  prx448::RunHandler([this] { CutBlock(); });
}

void GridClipboard::Paste() {
  prx448::RunHandler([this] { PasteBlock(); });
}

void GridClipboard::CopyBlock() {
  const griddata::StringGrid* grid = widget_->Grid();
  if (grid == nullptr) return;
  const griddata::RowMap& rows = widget_->RowMapping();
  const QRect block = widget_->ViewSelection();
  std::string text;
  for (int viewRow = block.top(); viewRow <= block.bottom(); ++viewRow) {
    const int row = rows.ToGridRow(viewRow);
    for (int col = block.left(); col <= block.right(); ++col) {
      if (col > block.left()) text += '\t';
      text += grid->CellText(col, row);
    }
    text += "\r\n";
  }
  auto mime = std::make_unique<QMimeData>();
  mime->setText(FromUtf8(text));
  mime->setData(kCellBytesFormat, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  QGuiApplication::clipboard()->setMimeData(mime.release());
}

void GridClipboard::CutBlock() {
  griddata::StringGrid* grid = widget_->Grid();
  if (grid == nullptr) return;
  CopyBlock();
  const griddata::RowMap& rows = widget_->RowMapping();
  const QRect block = widget_->ViewSelection();
  emit cellsAboutToChange(GridBlocks(block.left(), block.right(), block.top(), block.bottom()));
  const WriteEnd end(this);
  ChangedRuns changed;
  for (int viewRow = block.top(); viewRow <= block.bottom(); ++viewRow) {
    const int row = rows.ToGridRow(viewRow);
    for (int col = block.left(); col <= block.right(); ++col) {
      if (!grid->CellText(col, row).empty()) {
        emit cellAboutToChange(col, row);
        changed.Add(col, row);
      }
      grid->SetCells(col, row, {});
    }
  }
  // Every changed cell is written, so it has asked for its own repaint.
  if (!changed.Runs().isEmpty()) emit cellsChanged(changed.Runs());
}

void GridClipboard::PasteBlock() {
  griddata::StringGrid* grid = widget_->Grid();
  if (grid == nullptr) return;
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  const QByteArray bytes = mime != nullptr && mime->hasFormat(kCellBytesFormat)
                               ? mime->data(kCellBytesFormat)
                               : QGuiApplication::clipboard()->text().toUtf8();
  const std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
  const griddata::RowMap& rows = widget_->RowMapping();
  const QRect block = widget_->ViewSelection();
  // Each CR and each LF counted as a break: the paste reaches no further.
  const auto lines = static_cast<int64_t>(std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r'));
  const int lastViewRow = ClampToInt(std::min<int64_t>(block.top() + lines, widget_->ViewRowCount() - 1));
  emit cellsAboutToChange(GridBlocks(block.left(), grid->ColCount() - 1, block.top(), lastViewRow));
  const WriteEnd end(this);
  ChangedRuns changed;
  griddata::LineCursor cursor(text);
  std::string_view line;
  for (int viewRow = block.top(); viewRow < widget_->ViewRowCount() && cursor.Next(line); ++viewRow) {
    const int row = rows.ToGridRow(viewRow);
    int col = block.left();
    size_t start = 0;
    while (col < grid->ColCount()) {
      size_t tab = line.find('\t', start);
      const bool last = tab == std::string_view::npos;
      if (last) tab = line.size();
      const std::string_view piece = line.substr(start, tab - start);
      // As the cell will keep it.
      if (griddata::CutAtNul(piece) != grid->CellText(col, row)) {
        emit cellAboutToChange(col, row);
        changed.Add(col, row);
      }
      grid->SetCells(col, row, piece);
      ++col;
      if (last) break;
      start = tab + 1;
    }
  }
  // Every changed cell is written, so it has asked for its own repaint.
  if (!changed.Runs().isEmpty()) emit cellsChanged(changed.Runs());
}

#include "grid/gridclipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <memory>
#include <string>
#include <string_view>

#include "grid/gridconversions.h"
#include "grid/gridundo.h"
#include "grid/gridwidget.h"
#include "grid/handlerguard.h"
#include "griddata/format/file_format.h"

using gridconv::FromUtf8;

namespace {

// Clipboard format with the copied cells' own bytes. The plain text shows
// each byte that is not valid UTF-8 as U+FFFD; a paste in the grid takes
// these bytes instead, so a cut and a paste bring back the very cells.
const QString kCellBytesFormat = QStringLiteral("application/x-prx448-cell-bytes");

}  // namespace

GridClipboard::GridClipboard(GridWidget* widget, GridUndo* undo) : QObject(widget), widget_(widget), undo_(undo) {
  connect(widget, &GridWidget::copyRequested, this, &GridClipboard::Copy);
  connect(widget, &GridWidget::cutRequested, this, &GridClipboard::Cut);
  connect(widget, &GridWidget::pasteRequested, this, &GridClipboard::Paste);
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
  if (widget_->Grid() == nullptr) return;
  CopyBlock();
  const griddata::RowMap& rows = widget_->RowMapping();
  const QRect block = widget_->ViewSelection();
  undo_->Run(QStringLiteral("Cutting"), [&](griddata::CellBatch& batch) {
    for (int viewRow = block.top(); viewRow <= block.bottom(); ++viewRow) {
      const int row = rows.ToGridRow(viewRow);
      for (int col = block.left(); col <= block.right(); ++col) batch.Write(col, row, {});
    }
  });
}

void GridClipboard::PasteBlock() {
  if (widget_->Grid() == nullptr) return;
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  const QByteArray bytes = mime != nullptr && mime->hasFormat(kCellBytesFormat)
                               ? mime->data(kCellBytesFormat)
                               : QGuiApplication::clipboard()->text().toUtf8();
  const std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
  const griddata::RowMap& rows = widget_->RowMapping();
  const int top = widget_->ViewSelection().top();
  const int left = widget_->ViewSelection().left();
  undo_->Run(QStringLiteral("Pasting"), [&](griddata::CellBatch& batch) {
    const int cols = batch.Grid().ColCount();
    griddata::LineCursor cursor(text);
    std::string_view line;
    for (int viewRow = top; viewRow < widget_->ViewRowCount() && cursor.Next(line); ++viewRow) {
      const int row = rows.ToGridRow(viewRow);
      size_t start = 0;
      for (int col = left; col < cols; ++col) {
        size_t tab = line.find('\t', start);
        const bool last = tab == std::string_view::npos;
        if (last) tab = line.size();
        batch.Write(col, row, line.substr(start, tab - start));
        if (last) break;
        start = tab + 1;
      }
    }
  });
}

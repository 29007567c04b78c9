#include "window/blockfill.h"

#include <string>

#include "grid/gridundo.h"
#include "grid/gridwidget.h"
#include "grid/handlerguard.h"
#include "griddata/editing/block_fill.h"

BlockFill::BlockFill(QWidget* window, GridWidget* grid, GridUndo* undo) : QObject(window), grid_(grid), undo_(undo) {
  connect(grid, &GridWidget::fillRequested, this, &BlockFill::Fill);
}

void BlockFill::Fill(const QRect& viewBlock) {
  prx448::RunHandler([&] {
    if (grid_ == nullptr || grid_->Grid() == nullptr || undo_ == nullptr) return;
    // The editor's text, which the current cell holds byte for byte.
    const std::string text(grid_->Grid()->CellText(grid_->CurrentCol(), grid_->CurrentRow()));
    const griddata::ViewBlock block{viewBlock.left(), viewBlock.top(), viewBlock.right(), viewBlock.bottom()};
    const griddata::RowMap& rows = grid_->RowMapping();
    undo_->Run(
        QStringLiteral("Filling"), [&](griddata::CellBatch& batch) { griddata::FillBlock(batch, rows, block, text); }, {},
        true);
  });
}

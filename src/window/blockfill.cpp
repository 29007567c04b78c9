#include "window/blockfill.h"

#include <string>
#include <utility>
#include <vector>

#include "grid/gridundo.h"
#include "grid/gridwidget.h"
#include "grid/handlerguard.h"
#include "griddata/editing/block_fill.h"
#include "window/busyindicator.h"
#include "window/messagebox.h"

BlockFill::BlockFill(QWidget* window, GridWidget* grid, GridUndo* undo, Recheck recheck)
    : QObject(window), window_(window), grid_(grid), undo_(undo), recheck_(std::move(recheck)) {
  connect(grid, &GridWidget::fillRequested, this, &BlockFill::Fill);
  // Queued: the edit's close, which makes the step, runs on undisturbed.
  connect(undo, &GridUndo::joinedStepTooLarge, this,
          [this] { prx448::ShowMessageBox(window_, "The fill is done, but it is too large to undo."); },
          Qt::QueuedConnection);
}

void BlockFill::Fill(const QRect& viewBlock) {
  prx448::RunHandler([&] {
    if (grid_ == nullptr || grid_->Grid() == nullptr || undo_ == nullptr) return;
    griddata::StringGrid& grid = *grid_->Grid();
    // The editor's text, which the current cell holds byte for byte.
    const std::string text(grid.CellText(grid_->CurrentCol(), grid_->CurrentRow()));
    const griddata::ViewBlock block{viewBlock.left(), viewBlock.top(), viewBlock.right(), viewBlock.bottom()};
    std::vector<griddata::CellChange> changes;
    {
      const BusyIndicator busy(window_, grid, QStringLiteral("Filling"));
      changes = griddata::FillBlock(grid, grid_->RowMapping(), block, text,
                                    [this](const griddata::CellChange& c) { recheck_(c.col, c.row); });
    }
    undo_->JoinOpenEdit(std::move(changes));
  });
}

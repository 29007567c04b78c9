#include "window/findreplace.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QWidget>
#include <utility>

#include "grid/badcellnavigation.h"
#include "grid/gridcommands.h"
#include "grid/gridundo.h"
#include "grid/gridwidget.h"
#include "grid/groupedcount.h"
#include "window/busyindicator.h"
#include "window/errorreport.h"
#include "window/findreplacedialog.h"
#include "window/tooldialog.h"
#include "griddata/editing/match_count.h"

namespace {

// Whether `found` lies at or before `from` in the search's direction: the
// search went round the scope's end to reach it.
bool WentRound(griddata::ViewCell from, griddata::ViewCell found, bool forward) {
  const auto order = [](griddata::ViewCell c) { return std::pair(c.viewRow, c.col); };
  return forward ? order(found) <= order(from) : order(found) >= order(from);
}

}  // namespace

FindReplace::FindReplace(QWidget* window, GridWidget* grid, GridUndo* undo, Recheck recheck)
    : QObject(window), window_(window), grid_(grid), undo_(undo), recheck_(std::move(recheck)) {
  grid_->Commands().Bind(GridCommand::Find, [this] { OpenFind(); });
  grid_->Commands().Bind(GridCommand::Replace, [this] { OpenReplace(); });
  auto* next = new QShortcut(QKeySequence(Qt::Key_F3), window_);
  connect(next, &QShortcut::activated, this, [this] { FindNext(true); });
  auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), window_);
  connect(previous, &QShortcut::activated, this, [this] { FindNext(false); });

  connect(grid_, &GridWidget::currentCellChanged, this, [this] {
    if (!DialogIsOpen()) return;
    if (FollowSelection(false)) dialog_->CountLater();
    ShowScope();
  });
  // A block of view rows means other cells once the view shows other rows.
  connect(grid_, &GridWidget::rowMappingChanged, this, [this] {
    blockScope_.reset();
    if (dialog_ != nullptr) dialog_->SetBlockChoice(false, false);
    if (DialogIsOpen()) ShowScope();
  });
}

FindReplaceDialog* FindReplace::Dialog() {
  if (dialog_ != nullptr) return dialog_;
  dialog_ = new FindReplaceDialog(window_);
  connect(dialog_, &FindReplaceDialog::findRequested, this, &FindReplace::FindNext);
  connect(dialog_, &FindReplaceDialog::replaceRequested, this, &FindReplace::ReplaceCurrent);
  connect(dialog_, &FindReplaceDialog::replaceAllRequested, this, &FindReplace::ReplaceAllCells);
  connect(dialog_, &QDialog::finished, this, &FindReplace::DialogClosed);
  connect(dialog_, &FindReplaceDialog::blockOnlyToggled, this, &FindReplace::ShowScope);
  connect(dialog_, &FindReplaceDialog::questionSettled, this, &FindReplace::CountMatches);
  return dialog_;
}

bool FindReplace::DialogIsOpen() const { return dialog_ != nullptr && dialog_->isVisible(); }

QString FindReplace::ReplacedText(int64_t cells, ScopeKind scope) {
  const QString where = scope == ScopeKind::Block       ? QStringLiteral(" in the selected block")
                        : scope == ScopeKind::RowsShown ? QStringLiteral(" in the rows shown")
                                                        : QString();
  return cells == 1 ? QStringLiteral("Replaced 1 cell%1.").arg(where)
                    : QStringLiteral("Replaced %1 cells%2.").arg(GroupedCount(cells), where);
}

QString FindReplace::MatchCountText(int64_t cells, int32_t columns) {
  if (cells == 0) return QStringLiteral("No matches.");
  return QStringLiteral("%1 %2 in %3 %4")
      .arg(GroupedCount(cells), cells == 1 ? QStringLiteral("match") : QStringLiteral("matches"),
           GroupedCount(columns), columns == 1 ? QStringLiteral("column") : QStringLiteral("columns"));
}

QString FindReplace::NoMatchText(ScopeKind scope) {
  switch (scope) {
    case ScopeKind::Block: return QStringLiteral("No cell in the selected block matches.");
    case ScopeKind::RowsShown: return QStringLiteral("No cell in the rows shown matches.");
    case ScopeKind::Grid: break;
  }
  return QStringLiteral("No cell matches.");
}

const griddata::RowMap& FindReplace::Rows() const { return grid_->RowMapping(); }

griddata::ViewCell FindReplace::Current() const { return {grid_->CurrentCol(), grid_->CurrentViewRow()}; }

bool FindReplace::FollowSelection(bool opening) {
  if (grid_ == nullptr || grid_->Grid() == nullptr) return false;
  const std::optional<griddata::ViewBlock> before = blockScope_;
  const griddata::ViewBlock block = grid_->ViewBlockSelected();
  const int32_t rows = grid_->Grid()->RowCount();
  if (block.right > block.left || block.bottom > block.top) {
    // A new block is the user's new choice; the same one keeps the box as
    // the user left it.
    const bool fresh = opening || blockScope_ != block || blockScopeRows_ != rows;
    blockScope_ = block;
    blockScopeRows_ = rows;
    if (fresh) Dialog()->SetBlockChoice(true, true);
  } else if (opening || lastFound_ != Current() || blockScopeRows_ != rows) {
    blockScope_.reset();
    Dialog()->SetBlockChoice(false, false);
  }
  return blockScope_ != before;
}

griddata::ViewBlock FindReplace::TakeScope() {
  FollowSelection(false);
  return blockScope_ && Dialog()->BlockOnly() ? *blockScope_ : griddata::WholeView(*grid_->Grid(), Rows());
}

FindReplace::ScopeKind FindReplace::KindOfScope() const {
  if (blockScope_ && dialog_ != nullptr && dialog_->BlockOnly()) return ScopeKind::Block;
  return grid_->ShowsAllRows() ? ScopeKind::Grid : ScopeKind::RowsShown;
}

void FindReplace::CountMatches() {
  if (!DialogIsOpen() || dialog_->CurrentMode() != FindReplaceDialog::Mode::Replace) return;
  // Asked for by a timer while a command repaints the window: not inside it.
  if (BusyIndicator::Running()) {
    dialog_->CountLater();
    return;
  }
  prx448::RunHandler([&] {
    if (grid_ == nullptr || grid_->Grid() == nullptr || !dialog_->CanSearch()) {
      dialog_->SetMatchCount({});
      return;
    }
    const griddata::ViewBlock scope = TakeScope();
    griddata::MatchCount count;
    {
      const BusyIndicator busy(BusyWindow(), *grid_->Grid(), QStringLiteral("Counting"));
      count = griddata::CountMatchingCells(*grid_->Grid(), Rows(), Matcher(), scope);
    }
    dialog_->SetMatchCount(MatchCountText(count.cells, count.columns));
  });
}

void FindReplace::ShowScope() {
  if (grid_ == nullptr || grid_->Grid() == nullptr) return;
  TakeScope();
  const ScopeKind kind = KindOfScope();
  Dialog()->SetScope(kind == ScopeKind::Block       ? QStringLiteral("In the selected block")
                     : kind == ScopeKind::RowsShown ? QStringLiteral("In the rows shown")
                                                    : QStringLiteral("In the whole grid"));
}

void FindReplace::CloseEdit() {
  // The edit's closing re-check and undo step come before the command's.
  if (grid_->IsEditing()) grid_->SetCurrentCell(grid_->CurrentCol(), grid_->CurrentRow());
}

QWidget* FindReplace::BusyWindow() const { return BusyWindowOf(dialog_, window_); }

void FindReplace::MakeCurrent(griddata::ViewCell cell) {
  lastFound_ = cell;  // first: the move below asks for the scope again
  grid_->SetCurrentCell(cell.col, Rows().ToGridRow(cell.viewRow));
  // The found cell in sight: the dialog moves off it if it covers it.
  if (DialogIsOpen()) {
    const QRect rect = CellOnScreen(*grid_, cell.col, Rows().ToGridRow(cell.viewRow));
    if (!rect.isEmpty()) dialog_->MoveOff(rect);
  }
}

void FindReplace::OpenFind() {
  if (grid_ == nullptr) return;
  FollowSelection(true);
  ShowScope();
  grid_->SetFrameWithoutFocus(true);
  Dialog()->Open(FindReplaceDialog::Mode::Find, CurrentCellOnScreen(*grid_));
}

void FindReplace::OpenReplace() {
  if (grid_ == nullptr) return;
  FollowSelection(true);
  ShowScope();
  grid_->SetFrameWithoutFocus(true);
  Dialog()->Open(FindReplaceDialog::Mode::Replace, CurrentCellOnScreen(*grid_));
  dialog_->CountLater();  // once the dialog is up
}

void FindReplace::DialogClosed() {
  ReturnToGrid(window_, grid_);
}

bool FindReplace::FindNext(bool forward) {
  bool found = false;
  prx448::RunHandler([&] { found = Find(forward); });
  return found;
}

bool FindReplace::Find(bool forward) {
  if (grid_ == nullptr || grid_->Grid() == nullptr) return false;
  if (!Dialog()->CanSearch()) {
    // F3 before anything was asked for: ask.
    if (!DialogIsOpen()) OpenFind();
    else prx448::Beep();
    return false;
  }
  CloseEdit();
  dialog_->SetMessage({});  // no answer of the last command while this one runs
  const griddata::CellMatcher matcher = Matcher();
  const griddata::ViewBlock scope = TakeScope();
  const griddata::ViewCell from = Current();
  griddata::ViewCell found;
  bool any = false;
  {
    const BusyIndicator busy(BusyWindow(), *grid_->Grid(), QStringLiteral("Searching"));
    any = griddata::FindMatchingCell(*grid_->Grid(), Rows(), matcher, scope, from, forward, found);
  }
  ShowScope();
  if (!any) {
    dialog_->SetMessage(NoMatchText(KindOfScope()));
    prx448::Beep();
    return false;
  }
  MakeCurrent(found);
  QString note;
  if (scope.Contains(from) && found == from) {
    note = QStringLiteral("No other cell matches.");
  } else if (scope.Contains(from) && WentRound(from, found, forward)) {
    note = forward ? QStringLiteral("Continued from the top.") : QStringLiteral("Continued from the bottom.");
  }
  dialog_->SetMessage(note);
  return true;
}

griddata::CellMatcher FindReplace::Matcher() const {
  return griddata::CellMatcher(dialog_->FindBytes(), dialog_->Options());
}

bool FindReplace::ReadyToReplace() {
  if (grid_ == nullptr || grid_->Grid() == nullptr) return false;
  if (!Dialog()->CanSearch()) {
    prx448::Beep();
    return false;
  }
  CloseEdit();
  dialog_->SetMessage({});  // no answer of the last command while this one runs
  return true;
}

void FindReplace::ReplaceCurrent() {
  prx448::RunHandler([&] {
    if (!ReadyToReplace()) return;
    griddata::StringGrid& grid = *grid_->Grid();
    const griddata::CellMatcher matcher = Matcher();
    const griddata::ViewBlock scope = TakeScope();
    const griddata::ViewCell current = Current();
    // A current cell that does not match is not replaced: the first press
    // shows the next cell that would be.
    if (!scope.Contains(current) || !matcher.Matches(grid.CellText(current.col, grid_->CurrentRow()))) {
      Find(true);
      return;
    }
    const int32_t row = grid_->CurrentRow();
    const std::optional<griddata::CellChange> change =
        griddata::ReplaceInCell(grid, matcher, dialog_->ReplaceBytes(), current.col, row);
    if (change) {
      undo_->AddStep(*change);
      recheck_(change->col, change->row);
      dialog_->CountLater();
    }
    lastFound_ = current;
    griddata::ViewCell next;
    QString note = change ? ReplacedText(1) : QString();
    if (griddata::FindMatchingCell(grid, Rows(), matcher, scope, current, true, next) && next != current) {
      MakeCurrent(next);
    } else if (change) {
      note += QStringLiteral(" No other cell matches.");
    } else {
      note = QStringLiteral("No other cell matches.");
    }
    ShowScope();
    dialog_->SetMessage(note);
  });
}

void FindReplace::ReplaceAllCells() {
  prx448::RunHandler([&] {
    if (!ReadyToReplace()) return;
    const griddata::CellMatcher matcher = Matcher();
    const griddata::ViewBlock scope = TakeScope();
    const std::string with = dialog_->ReplaceBytes();
    int64_t matched = 0;
    const GridUndo::Outcome outcome = undo_->Run(QStringLiteral("Replacing"), [&](griddata::CellBatch& batch) {
      matched = griddata::ReplaceAll(batch, Rows(), matcher, with, scope);
    });
    ShowScope();
    if (outcome.declined) return;
    if (matched == 0) {
      dialog_->SetMessage(NoMatchText(KindOfScope()));
      prx448::Beep();
      return;
    }
    dialog_->CountLater();
    dialog_->SetMessage(ReplacedText(outcome.cells, KindOfScope()));
  });
}

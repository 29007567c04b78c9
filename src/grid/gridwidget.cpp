#include "grid/gridwidget.h"
#include "grid/gridconversions.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "grid/blockoutline.h"
#include "grid/badcellnavigation.h"
#include "grid/gridcommands.h"
#include "grid/gridfont.h"
#include "grid/fieldlength.h"
#include "grid/singlelinevalidator.h"

using gridconv::ClampToInt;

namespace {

constexpr int kHorizontalStep = 20;

}  // namespace

GridWidget::GridWidget(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setBackgroundRole(QPalette::Base);

  editor_ = new QLineEdit(viewport());
  editor_->setObjectName(QStringLiteral("cellEditor"));
  editor_->setFrame(false);
  editor_->setValidator(new SingleLineValidator(editor_));
  editor_->setMaxLength(kCellTextFieldLength);
  editor_->hide();
  editor_->installEventFilter(this);
  connect(editor_, &QLineEdit::textChanged, this, &GridWidget::EditorTextChanged);

  commands_ = new GridCommands(this);
  BindOwnCommands();
  UpdateFont();
}

void GridWidget::BindOwnCommands() {
  // Each closes an open edit first (a menu item chosen while it is open), so
  // it acts on the cells with the edit's text and its undo step.
  // Undo and redo also work in a view that shows no rows (the bad rows of a
  // grid with none): the rows they change come back into it.
  const auto whileBrowsing = [this](void (GridWidget::*signal)(), bool inEmptyView = false) {
    return [this, signal, inEmptyView] {
      if (editing_) CloseEdit(Move::None, true);
      if (HasCells() || (inEmptyView && grid_ != nullptr)) emit (this->*signal)();
    };
  };
  commands_->Bind(GridCommand::Cut, whileBrowsing(&GridWidget::cutRequested));
  commands_->Bind(GridCommand::Copy, whileBrowsing(&GridWidget::copyRequested));
  commands_->Bind(GridCommand::Paste, whileBrowsing(&GridWidget::pasteRequested));
  commands_->Bind(GridCommand::Undo, whileBrowsing(&GridWidget::undoRequested, true));
  commands_->Bind(GridCommand::Redo, whileBrowsing(&GridWidget::redoRequested, true));
  commands_->Bind(GridCommand::NextBadCell, [this] { JumpToBadCell(true); });
  commands_->Bind(GridCommand::PreviousBadCell, [this] { JumpToBadCell(false); });
  commands_->Bind(GridCommand::SelectColumn, [this] {
    if (!editing_ && HasCells()) SelectWholeColumn();
  });
  commands_->Bind(GridCommand::SelectRow, [this] {
    if (!editing_ && HasCells()) SelectWholeRow();
  });
}

GridWidget::~GridWidget() {
  // Nothing may reach the window's handlers while the children go down.
  editor_->removeEventFilter(this);
  disconnect(editor_, nullptr, this, nullptr);
  if (grid_ != nullptr) {
    grid_->SetView(nullptr);
    grid_->SetTextMeasure(nullptr);
  }
}

void GridWidget::SetGrid(griddata::StringGrid* grid) {
  if (editing_) {
    editing_ = false;
    editor_->hide();
  }
  if (grid_ != nullptr && grid_ != grid) {
    grid_->SetView(nullptr);
    grid_->SetTextMeasure(nullptr);
  }
  grid_ = grid;
  if (grid_ != nullptr) {
    grid_->SetView(this);
    grid_->SetTextMeasure(this);
  }
  rows_.SetIdentity(grid_ != nullptr ? grid_->RowCount() : 0);
  curCol_ = curRow_ = anchorCol_ = anchorRow_ = 0;
  blockAllRows_ = blockAllCols_ = false;
  RepaintAll();
}

void GridWidget::SetVerdicts(const griddata::VerdictStore* verdicts, Explainer explain) {
  verdicts_ = verdicts;
  explain_ = std::move(explain);
}

// ---------------------------------------------------------------- geometry

void GridWidget::UpdateFont() {
  gridFont_ = MakeGridFont(font());
  const QFontMetrics metrics(gridFont_);
  ascent_ = metrics.ascent();
  rowHeight_ = metrics.height() + 7;
  measure_ = std::make_unique<GridFontMeasure>(gridFont_);
  editor_->setFont(gridFont_);
  UpdateScrollBars();
  viewport()->update();
}

bool GridWidget::HasCells() const { return grid_ != nullptr && grid_->ColCount() > 0 && rows_.ViewRowCount() > 0; }

int64_t GridWidget::TotalWidth() const {
  if (grid_ == nullptr) return 0;
  int64_t w = 0;
  for (int c = 0; c < grid_->ColCount(); ++c) w += grid_->ColWidths(c);
  return w;
}

int64_t GridWidget::TotalHeight() const {
  return static_cast<int64_t>(ViewRowCount()) * rowHeight_;
}

int GridWidget::ColLeft(int col) const {
  int64_t x = 0;
  for (int c = 0; c < col; ++c) x += grid_->ColWidths(c);
  return ClampToInt(x);
}

QRect GridWidget::CellRect(int col, int row) const { return ViewCellRect(col, rows_.ToViewRow(row)); }

bool GridWidget::CellAt(const QPoint& pos, int& col, int& row) const {
  int viewRow = 0;
  if (!ViewCellAt(pos, col, viewRow)) return false;
  row = GridRowOf(viewRow);
  return true;
}

QRect GridWidget::ViewCellRect(int col, int viewRow) const {
  if (grid_ == nullptr || col < 0 || col >= grid_->ColCount() || viewRow < 0 || viewRow >= ViewRowCount()) return {};
  const int64_t x = static_cast<int64_t>(ColLeft(col)) - horizontalScrollBar()->value();
  const int64_t y = static_cast<int64_t>(viewRow) * rowHeight_ - verticalScrollBar()->value();
  return QRect(ClampToInt(x), ClampToInt(y), grid_->ColWidths(col), rowHeight_);
}

bool GridWidget::ViewCellAt(const QPoint& pos, int& col, int& viewRow) const {
  if (!HasCells() || pos.x() < 0 || pos.y() < 0) return false;
  const int64_t y = static_cast<int64_t>(pos.y()) + verticalScrollBar()->value();
  const int64_t r = y / rowHeight_;
  if (r >= ViewRowCount()) return false;
  int64_t x = static_cast<int64_t>(pos.x()) + horizontalScrollBar()->value();
  for (int c = 0; c < grid_->ColCount(); ++c) {
    x -= grid_->ColWidths(c);
    if (x < 0) {
      col = c;
      viewRow = static_cast<int>(r);
      return true;
    }
  }
  return false;
}

int GridWidget::PageRows() const { return std::max(1, viewport()->height() / std::max(1, rowHeight_)); }

void GridWidget::UpdateScrollBars() {
  const QSize view = viewport()->size();
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  h->setSingleStep(kHorizontalStep);
  h->setPageStep(std::max(1, view.width()));
  h->setRange(0, ClampToInt(std::max<int64_t>(0, TotalWidth() - view.width())));
  v->setSingleStep(std::max(1, rowHeight_));
  v->setPageStep(std::max(1, view.height()));
  v->setRange(0, ClampToInt(std::max<int64_t>(0, TotalHeight() - view.height())));
}

void GridWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void GridWidget::scrollContentsBy(int dx, int dy) {
  // Moves the open editor along with its cell.
  viewport()->scroll(dx, dy);
}

void GridWidget::ScrollToCell(int col, int viewRow) {
  const QRect rect = ViewCellRect(col, viewRow);
  if (rect.isNull()) return;
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  const int vw = viewport()->width();
  const int vh = viewport()->height();
  if (rect.left() < 0) {
    h->setValue(h->value() + rect.left());
  } else if (rect.left() + rect.width() > vw) {
    h->setValue(h->value() + std::min(rect.left(), rect.left() + rect.width() - vw));
  }
  if (rect.top() < 0) {
    v->setValue(v->value() + rect.top());
  } else if (rect.top() + rect.height() > vh) {
    v->setValue(v->value() + std::min(rect.top(), rect.top() + rect.height() - vh));
  }
}

// ---------------------------------------------------------------- view requests

void GridWidget::RepaintCell(int32_t col, int32_t row) {
  const QRect rect = CellRect(col, row);  // null for a row not shown
  if (rect.isNull() || !rect.intersects(viewport()->rect())) return;
  viewport()->update(rect);
}

void GridWidget::RepaintAll() {
  // A change of the row count: the identity follows it, and chosen rows,
  // which may no longer exist, give way to every row.
  const int32_t gridRows = grid_ != nullptr ? grid_->RowCount() : 0;
  const bool chosenRowsGone = !rows_.IsIdentity() && gridRows != rowsMappedOf_;
  if (rows_.IsIdentity() || chosenRowsGone) rows_.SetIdentity(gridRows);
  ClampCurrent();
  UpdateScrollBars();
  if (editing_) PlaceEditor();
  viewport()->update();
  if (chosenRowsGone) emit rowMappingChanged();
}

void GridWidget::RepaintFromColumn(int32_t col) {
  UpdateScrollBars();
  if (editing_) PlaceEditor();
  if (grid_ == nullptr || col < 0 || col >= grid_->ColCount()) return;
  const int x = ColLeft(col) - horizontalScrollBar()->value();
  const QRect rest(x, 0, viewport()->width() - x, viewport()->height());
  if (rest.isValid()) viewport()->update(rest);
}

// The editor lies on the current cell's rectangle shrunk by one pixel.
int32_t GridWidget::TextWidth(std::string_view utf8) { return measure_->TextWidth(utf8); }

bool GridWidget::AsciiAdvances(std::array<int32_t, 128>& advances64) { return measure_->AsciiAdvances(advances64); }

void GridWidget::UpdateCurrentCellRect() {
  const QRect rect = ViewCellRect(curCol_, curRow_);
  if (!rect.isNull() && rect.intersects(viewport()->rect())) viewport()->update(rect);
}

void GridWidget::SetFrameWithoutFocus(bool on) {
  frameWithoutFocus_ = on;
  UpdateCurrentCellRect();
}

void GridWidget::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  UpdateCurrentCellRect();
}

void GridWidget::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  UpdateCurrentCellRect();
}

void GridWidget::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateFont();
  if (event->type() == QEvent::PaletteChange) viewport()->update();
}

// ---------------------------------------------------------------- current cell and block

QRect GridWidget::ViewSelection() const {
  QRect block(QPoint(std::min(curCol_, anchorCol_), std::min(curRow_, anchorRow_)),
              QPoint(std::max(curCol_, anchorCol_), std::max(curRow_, anchorRow_)));
  if (!HasCells()) return block;
  if (blockAllRows_) {
    block.setTop(0);
    block.setBottom(ViewRowCount() - 1);
  }
  if (blockAllCols_) {
    block.setLeft(0);
    block.setRight(grid_->ColCount() - 1);
  }
  return block;
}

QRect GridWidget::Selection() const {
  const QRect block = ViewSelection();
  if (!HasCells()) return block;
  return QRect(QPoint(block.left(), GridRowOf(block.top())), QPoint(block.right(), GridRowOf(block.bottom())));
}

int GridWidget::CurrentRow() const { return HasCells() ? GridRowOf(curRow_) : 0; }

void GridWidget::ClampCurrent() {
  if (!HasCells()) {
    if (editing_) {
      editing_ = false;
      editor_->hide();
    }
    curCol_ = curRow_ = anchorCol_ = anchorRow_ = 0;
    blockAllRows_ = blockAllCols_ = false;
    return;
  }
  const int lastCol = grid_->ColCount() - 1;
  const int lastRow = ViewRowCount() - 1;
  curCol_ = std::clamp(curCol_, 0, lastCol);
  curRow_ = std::clamp(curRow_, 0, lastRow);
  anchorCol_ = std::clamp(anchorCol_, 0, lastCol);
  anchorRow_ = std::clamp(anchorRow_, 0, lastRow);
}

void GridWidget::MoveCurrent(int col, int viewRow, bool extend) {
  if (!HasCells()) return;
  col = std::clamp(col, 0, grid_->ColCount() - 1);
  viewRow = std::clamp(viewRow, 0, ViewRowCount() - 1);
  const QRect blockBefore = ViewSelection();
  if (BlockIsMultiCell(blockBefore)) viewport()->update(BlockOutlineRegion(BlockArea(blockBefore)));
  const bool moved = col != curCol_ || viewRow != curRow_;
  if (moved) {
    UpdateCurrentCellRect();
    curCol_ = col;
    curRow_ = viewRow;
  }
  if (!extend) {
    anchorCol_ = col;
    anchorRow_ = viewRow;
    blockAllRows_ = blockAllCols_ = false;
  }
  ScrollToCell(curCol_, curRow_);
  UpdateCurrentCellRect();
  if (BlockIsMultiCell(ViewSelection())) viewport()->update(BlockOutlineRegion(BlockArea(ViewSelection())));
  if (moved) emit currentCellChanged(curCol_, GridRowOf(curRow_));
}

void GridWidget::SetCurrentCell(int col, int row) {
  if (editing_) CloseEdit(Move::None, true);
  if (grid_ == nullptr) return;
  row = std::clamp(row, 0, std::max(0, grid_->RowCount() - 1));
  if (rows_.ToViewRow(row) < 0) RevealRows({row});
  MoveCurrent(col, rows_.ToViewRow(row), false);
}

void GridWidget::CloseOpenEdit() {
  if (editing_) CloseEdit(Move::None, editor_->hasFocus());
}

void GridWidget::SelectBlock(const QRect& block) {
  if (editing_) CloseEdit(Move::None, true);
  if (grid_ == nullptr || grid_->RowCount() <= 0) return;
  const int top = std::clamp(block.top(), 0, grid_->RowCount() - 1);
  const int bottom = std::clamp(block.bottom(), 0, grid_->RowCount() - 1);
  std::vector<int32_t> hidden;
  for (int row : {top, bottom}) {
    if (rows_.ToViewRow(row) < 0) hidden.push_back(row);
  }
  if (!hidden.empty()) RevealRows(std::move(hidden));
  if (!HasCells()) return;
  MoveCurrent(block.left(), rows_.ToViewRow(top), false);
  anchorCol_ = std::clamp(block.right(), 0, grid_->ColCount() - 1);
  anchorRow_ = rows_.ToViewRow(bottom);
  viewport()->update();
}

// ---------------------------------------------------------------- tooltips

bool GridWidget::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    ShowCellToolTip(static_cast<QHelpEvent*>(event));
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

QVariant GridWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle && HasCells()) {
    const QRect rect = ViewCellRect(curCol_, curRow_) & viewport()->rect();
    if (!rect.isEmpty()) return rect.translated(viewport()->geometry().topLeft());
  }
  return QAbstractScrollArea::inputMethodQuery(query);
}

void GridWidget::ShowCellToolTip(QHelpEvent* event) {
  int col = 0;
  int viewRow = 0;
  const QString tip = ViewCellAt(event->pos(), col, viewRow) ? CellExplanation(col, GridRowOf(viewRow)) : QString();
  if (tip.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
    return;
  }
  QToolTip::showText(event->globalPos(), tip, viewport(), ViewCellRect(col, viewRow));
}

void GridWidget::JumpToBadCell(bool forward) {
  if (verdicts_ == nullptr || !HasCells()) return;
  // The edit closes first, so the search sees the verdict of its closing re-check.
  if (editing_) SetCurrentCell(CurrentCol(), CurrentRow());
  if (const auto found = prx448::NextBadCell(*verdicts_, {CurrentCol(), CurrentRow()}, forward)) {
    SetCurrentCell(found->col, found->row);
  }
}

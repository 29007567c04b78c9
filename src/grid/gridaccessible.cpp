#include "grid/gridaccessible.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QHash>
#include <QWindow>
#include <algorithm>
#include <climits>

#include "griddata/checks/colours.h"
#include "grid/gridwidget.h"

namespace prx448 {

namespace {

// The table's rows are the rows on screen: view rows.
int GridRow(const GridWidget& grid, int viewRow) { return grid.RowMapping().ToGridRow(viewRow); }

QString CellText(const GridWidget& grid, int col, int viewRow) {
  return GridWidget::PaintedText(grid.Grid()->CellText(col, GridRow(grid, viewRow)));
}

class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  GridCellAccessible(GridWidget* grid, int col, int row) : grid_(grid), col_(col), row_(row) {}

  bool isValid() const override {
    const griddata::StringGrid* g = grid_ != nullptr ? grid_->Grid() : nullptr;
    return g != nullptr && col_ < g->ColCount() && row_ < grid_->ViewRowCount();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return grid_ != nullptr ? grid_->window()->windowHandle() : nullptr; }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override {
    return {};
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (t == QAccessible::Name) return CellText(*grid_, col_, row_);
    if (t == QAccessible::Description) return grid_->CellExplanation(col_, GridRow(*grid_, row_));
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = grid_->ViewCellRect(col_, row_);
    return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.focusable = true;
    s.selectable = true;
    s.editable = true;
    s.selected = isSelected();
    s.focused = grid_->hasFocus() && col_ == grid_->CurrentCol() && row_ == grid_->CurrentViewRow();
    if (!grid_->ViewCellRect(col_, row_).intersects(grid_->viewport()->rect())) s.offscreen = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }

  bool isSelected() const override { return isValid() && grid_->ViewSelection().contains(col_, row_); }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return col_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  QPointer<GridWidget> grid_;
  int col_;
  int row_;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit GridAccessible(GridWidget* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
  ~GridAccessible() override { DropCells(); }

  GridWidget* grid() const { return static_cast<GridWidget*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return QStringLiteral("Data grid");
    if (t == QAccessible::Description) {
      const QString checked = grid()->CheckedColumnsSentence();
      return QStringLiteral("The cells of the data file. ") + (checked.isEmpty() ? QString() : checked + QStringLiteral("; ")) +
             QStringLiteral("F8 goes to the next bad cell, Shift+F8 to the previous one.");
    }
    return QAccessibleWidget::text(t);
  }

  int childCount() const override {
    return static_cast<int>(std::min<int64_t>(int64_t{rowCount()} * columnCount(), INT_MAX));
  }
  QAccessibleInterface* child(int index) const override {
    const int cols = columnCount();
    if (index < 0 || cols == 0 || index >= childCount()) return nullptr;
    return cellAt(index / cols, index % cols);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr || child->role() != QAccessible::Cell) return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    return cell != nullptr ? AccessibleCellIndex(*grid(), cell->columnIndex(), cell->rowIndex()) : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    int col = 0;
    int row = 0;
    const QPoint local = grid()->viewport()->mapFromGlobal(QPoint(x, y));
    return grid()->ViewCellAt(local, col, row) ? cellAt(row, col) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    if (grid()->IsEditing()) return QAccessible::queryAccessibleInterface(grid()->Editor());
    if (!grid()->hasFocus() || rowCount() == 0 || columnCount() == 0) return nullptr;
    return cellAt(grid()->CurrentViewRow(), grid()->CurrentCol());
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
    const qint64 key = qint64{row} * (griddata::kGridMaxXIndex + 1) + column;
    const auto it = cells_.constFind(key);
    if (it != cells_.constEnd()) {
      if (QAccessibleInterface* cell = QAccessible::accessibleInterface(*it)) return cell;
    }
    // Only the cells asked for exist; past a bound the oldest are dropped, so
    // a reader walking a huge grid does not pile them up.
    if (cells_.size() >= kMaxCells) const_cast<GridAccessible*>(this)->DropCells();
    auto* cell = new GridCellAccessible(grid(), column, row);
    cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
  }
  int selectedCellCount() const override {
    const QRect s = grid()->ViewSelection();
    return HasCells() ? s.width() * s.height() : 0;
  }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> list;
    if (!HasCells() || selectedCellCount() > kMaxCells / 2) return list;
    // Room for all of them first, so that none is dropped while the list fills.
    if (cells_.size() + selectedCellCount() > kMaxCells) const_cast<GridAccessible*>(this)->DropCells();
    const QRect s = grid()->ViewSelection();
    for (int r = s.top(); r <= s.bottom(); ++r)
      for (int c = s.left(); c <= s.right(); ++c) list.append(cellAt(r, c));
    return list;
  }
  QString columnDescription(int column) const override { return QStringLiteral("Column %1").arg(column); }
  // The grid row: where the view shows only some rows, the row of the file.
  QString rowDescription(int row) const override {
    return row >= 0 && row < rowCount() ? QStringLiteral("Row %1").arg(GridRow(*grid(), row)) : QString();
  }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return grid()->Grid() != nullptr ? grid()->Grid()->ColCount() : 0; }
  int rowCount() const override { return grid()->ViewRowCount(); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override { DropCells(); }

 private:
  static constexpr qsizetype kMaxCells = 4096;
  bool HasCells() const { return rowCount() > 0 && columnCount() > 0; }
  void DropCells() {
    for (QAccessible::Id id : std::as_const(cells_)) {
      if (QAccessible::accessibleInterface(id) != nullptr) QAccessible::deleteAccessibleInterface(id);
    }
    cells_.clear();
  }
  mutable QHash<qint64, QAccessible::Id> cells_;
};

QAccessibleInterface* GridFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("GridWidget") && object != nullptr && object->isWidgetType()) {
    return new GridAccessible(static_cast<GridWidget*>(object));
  }
  return nullptr;
}

AccessibleEventSink eventSink = nullptr;

bool Listening() { return eventSink != nullptr || QAccessible::isActive(); }

void Send(QAccessibleEvent& event) {
  if (eventSink != nullptr) eventSink(&event);
  else QAccessible::updateAccessibility(&event);
}

void SendCellEvent(GridWidget& grid, int col, int viewRow, QAccessible::Event type) {
  if (!Listening() || grid.Grid() == nullptr) return;
  if (col >= grid.Grid()->ColCount() || viewRow < 0 || viewRow >= grid.ViewRowCount()) return;
  QAccessibleEvent event(&grid, type);
  event.setChild(AccessibleCellIndex(grid, col, viewRow));
  Send(event);
}

}  // namespace

void InstallGridAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&GridFactory);
    return true;
  }();
  (void)installed;
}

int AccessibleCellIndex(const GridWidget& grid, int col, int viewRow) {
  const int64_t cols = grid.Grid() != nullptr ? grid.Grid()->ColCount() : 0;
  return static_cast<int>(std::min<int64_t>(int64_t{viewRow} * cols + col, INT_MAX));
}

void NotifyCurrentCell(GridWidget& grid) {
  if (grid.hasFocus()) SendCellEvent(grid, grid.CurrentCol(), grid.CurrentViewRow(), QAccessible::Focus);
}

void NotifyCellDescription(GridWidget& grid, int col, int row) {
  SendCellEvent(grid, col, grid.RowMapping().ToViewRow(row), QAccessible::DescriptionChanged);
}

void NotifyGridReset(GridWidget& grid) {
  if (!Listening()) return;
  QAccessibleTableModelChangeEvent event(&grid, QAccessibleTableModelChangeEvent::ModelReset);
  Send(event);
}

void SetAccessibleEventSink(AccessibleEventSink sink) { eventSink = sink; }

}  // namespace prx448

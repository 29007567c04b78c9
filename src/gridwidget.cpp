#include "gridwidget.h"

#include <QPaintEvent>

// Placeholder until the real grid widget lands.
GridWidget::GridWidget(QWidget* parent) : QAbstractScrollArea(parent) {}
GridWidget::~GridWidget() = default;

void GridWidget::SetGrid(griddata::StringGrid* grid) {
  grid_ = grid;
  grid_->SetView(this);
  grid_->SetTextMeasure(this);
}

void GridWidget::RepaintCell(int32_t, int32_t) { viewport()->update(); }
void GridWidget::RepaintAll() { viewport()->update(); }
void GridWidget::RepaintFromColumn(int32_t) { viewport()->update(); }
bool GridWidget::EditorIsOpenOn(int32_t, int32_t) const { return false; }
void GridWidget::ReloadEditor() {}
int32_t GridWidget::TextWidth(std::string_view utf8) {
  return fontMetrics().horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void GridWidget::paintEvent(QPaintEvent*) {}

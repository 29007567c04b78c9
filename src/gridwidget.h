#pragma once
// The string grid as the user sees and edits it: owner-drawn cells over a
// griddata::StringGrid, and an in-place editor. The window binds drawCell and
// setEditText to its handlers sgDataDrawCell and sgDataSetEditText.

#include <QAbstractScrollArea>
#include <QFont>
#include <QPainter>
#include <QRect>

#include "griddata/interfaces.h"
#include "griddata/string_grid.h"

class QLineEdit;

class GridWidget : public QAbstractScrollArea, public griddata::IGridView, public griddata::ITextMeasure {
  Q_OBJECT

 public:
  // Drawing state of a cell, as handed to drawCell.
  enum DrawStateFlag { gdSelected = 1, gdFocused = 2 };

  explicit GridWidget(QWidget* parent = nullptr);
  ~GridWidget() override;

  // The grid shown; the widget becomes its view and its text measure.
  void SetGrid(griddata::StringGrid* grid);
  griddata::StringGrid* Grid() const { return grid_; }

  // The canvas of the cell being painted; valid only inside drawCell.
  QPainter& Canvas() { return *canvas_; }

  // IGridView
  void RepaintCell(int32_t col, int32_t row) override;
  void RepaintAll() override;
  void RepaintFromColumn(int32_t col) override;
  bool EditorIsOpenOn(int32_t col, int32_t row) const override;
  void ReloadEditor() override;
  // ITextMeasure
  int32_t TextWidth(std::string_view utf8) override;

 signals:
  void drawCell(int aCol, int aRow, const QRect& aRect, int aState);
  void setEditText(int aCol, int aRow, const QString& value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  griddata::StringGrid* grid_ = nullptr;
  QPainter* canvas_ = nullptr;
};

#pragma once
// Ctrl+G (the grid command GridCommand::GoToRow): a small "Go to row" box
// that makes a row current, by its number counted from 0 as everywhere in
// the window, in the current column. In a view that shows only some rows, a
// row it does not show takes the user to the nearest row shown at or after
// it (the last one shown if none comes after); the box then stays open and
// says so, with that row's number filled in, and Enter closes it.

#include <QDialog>
#include <QObject>
#include <QString>
#include <cstdint>

class GridWidget;
class QLabel;
class QSpinBox;

class GoToRowDialog : public QDialog {
  Q_OBJECT

 public:
  // For a grid of `rowCount` rows, holding `row` to begin with, selected.
  GoToRowDialog(QWidget* parent, int32_t row, int32_t rowCount);

  int32_t Row() const;
  void SetRow(int32_t row);
  // Under the field, e.g. why the current row is another than asked for.
  void SetNote(const QString& text);
  QString Note() const;
  QSpinBox* Field() const { return field_; }

 signals:
  // Enter or Go: the user asks for Row().
  void goRequested();

 private:
  QSpinBox* field_;
  QLabel* note_;
};

class GoToRow : public QObject {
  Q_OBJECT

 public:
  // Binds the grid command; a child of `window`.
  GoToRow(QWidget* window, GridWidget* grid);

  // The note when the row asked for is not shown and `shown` is current instead.
  static QString NotShownNote(int32_t asked, int32_t shown, bool after);

 private:
  void Open();
  // Makes the row current, or the nearest one shown; true when it was the row asked for.
  bool Go(int32_t row, GoToRowDialog& box);

  QWidget* window_;
  GridWidget* grid_;
};

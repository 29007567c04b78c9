#pragma once
// Ctrl+G (the grid command GridCommand::GoToRow): a small "Go to row" box
// that makes a row current, by its number counted from 0 as everywhere in
// the window, in the current column. In a view that shows only some rows, a
// row it does not show takes the user to the nearest row shown at or after
// it (the last one shown if none comes after); the box then stays open and
// says so, with that row's number filled in, and Enter closes it. The typed
// text is read whole: a number past the last row takes the user to the last
// row (the last one shown) and says so the same way; a text that is no row
// number moves nothing, and the box says what it wants.

#include <QDialog>
#include <QObject>
#include <QString>
#include <cstdint>

class GridWidget;
class QLabel;
class QSpinBox;
class RowNumberField;

class GoToRowDialog : public QDialog {
  Q_OBJECT

 public:
  // For a grid of `rowCount` rows, holding `row` to begin with, selected.
  GoToRowDialog(QWidget* parent, int32_t row, int32_t rowCount);

  // The field's value; TypedText() is what the user asked for.
  int32_t Row() const;
  // The field's text as the user typed it.
  QString TypedText() const;
  void SetRow(int32_t row);
  // Shows the typed text again, selected, for the user to correct.
  void ShowTyped(const QString& text);
  // Under the field, e.g. why the current row is another than asked for.
  void SetNote(const QString& text);
  QString Note() const;
  QSpinBox* Field() const;

 signals:
  // Enter or Go: the user asks for Row().
  void goRequested();

 private:
  RowNumberField* field_;
  QLabel* note_;
};

class GoToRow : public QObject {
  Q_OBJECT

 public:
  // Binds the grid command; a child of `window`.
  GoToRow(QWidget* window, GridWidget* grid);

  // The note when the row asked for is not shown and `shown` is current instead.
  static QString NotShownNote(int32_t asked, int32_t shown, bool after);
  // The note when the number typed, `typed`, is past the last row and `last`
  // is current instead: the grid's last row, or the last one shown.
  static QString PastLastNote(const QString& typed, int32_t last, bool lastShown);
  // The note when `typed` is no row number of a grid whose last row is `last`.
  static QString NotARowNote(const QString& typed, int32_t last);

 private:
  void Open();
  // Reads the typed text and goes there; true when the box may close.
  bool GoToTyped(GoToRowDialog& box);
  // Makes the row current, or the nearest one shown; true when it was the row asked for.
  bool Go(int32_t row, GoToRowDialog& box);

  QWidget* window_;
  GridWidget* grid_;
};

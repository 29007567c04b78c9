#pragma once
// The Bad values dialog: a non-modal dialog beside the main window with the
// table of distinct bad texts, the line that counts them, the "Change to"
// field and the Change All, Change All Suggested and Show Rows buttons. The
// dialog only asks; the BadValues controller works on the grid and answers
// in the message line.
//
// Keys: Alt+T goes to "Change to", Alt+A, Alt+S and Alt+R press the three
// buttons; in the table Enter goes to the next cell holding the selected
// text (as a double click does), Ctrl+C copies the selected rows, Ctrl+A
// selects them all; Escape closes the dialog.

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class BadValuesModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// Where the Bad values dialog opens, and the windows it opens: right of
// `window`, their bottoms level, if the screen has room; else over the
// window's bottom right corner.
void PlaceBesideWindow(QWidget* dialog, QWidget* window);

class BadValuesDialog : public QDialog {
  Q_OBJECT

 public:
  BadValuesDialog(QWidget* parent, BadValuesModel* model);

  // Shows the dialog in front, the table focused with its first row
  // selected when nothing is.
  void Open();

  QTableView* Table() const { return table_; }
  QLineEdit* ChangeToField() const { return changeTo_; }
  // The field's text as cell bytes.
  std::string ChangeToBytes() const;
  // The table's selected rows, in the table's order; the current row first
  // place when none is selected.
  std::vector<int> SelectedRows() const;
  int CurrentRow() const;
  // Selects one row and makes it current, or clears the selection (-1).
  void SelectOnly(int row);

  void SetCountLine(const QString& text);
  QString CountLine() const;
  // "MX would still be bad: ...", under the field; empty hides it.
  void SetNote(const QString& text);
  QString Note() const;
  // The answer to the last command, e.g. "Changed 3 cells."; empty clears it.
  void SetMessage(const QString& text);
  QString Message() const;

 signals:
  // The user has made another row current (keys or mouse in the table).
  void currentRowChosen(int row);
  void nextCellRequested();
  void copyRequested();
  void changeAllRequested();
  void changeAllSuggestedRequested();
  void showRowsRequested();
  void changeToEdited();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Once, before the first show: beside the main window's right edge, low
  // enough to leave the Find dialog's place free.
  void PlaceBesideParent();

  BadValuesModel* model_;
  QTableView* table_ = nullptr;
  QLabel* countLine_ = nullptr;
  QLineEdit* changeTo_ = nullptr;
  QLabel* note_ = nullptr;
  QLabel* message_ = nullptr;
  bool placed_ = false;
};

#pragma once
// The Find and the Replace dialog: one non-modal dialog beside the main
// window, so the grid stays in sight and can be worked on between searches.
// Find shows the text to find and the options; Replace adds the "Replace
// with" field and the Replace and Replace All buttons. The dialog only asks;
// the FindReplace controller searches the grid and answers in the message
// line.
//
// Keys inside it: Enter and F3 find the next cell (Enter presses the focused
// button when one has the focus), Shift+Enter and Shift+F3 the previous one,
// Alt+C and Alt+E toggle Match case and Entire cells, Alt+N, Alt+R and Alt+A
// press Find Next, Replace and Replace All, Alt+F and Alt+W go to the two
// fields, Ctrl+F and Ctrl+H switch between Find and Replace, Escape closes.

#include <QDialog>
#include <QString>
#include <string>

#include "griddata/editing/cell_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FindReplaceDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Mode { Find, Replace };

  explicit FindReplaceDialog(QWidget* parent);

  // Shows the dialog in that mode, in front, with the keyboard focus in the
  // find field and its text selected.
  void Open(Mode mode);
  Mode CurrentMode() const { return mode_; }

  // The texts as cell bytes (a kept byte of a pasted cell text stays that byte).
  std::string FindBytes() const;
  std::string ReplaceBytes() const;
  griddata::FindOptions Options() const;
  // Whether the fields and options can match some cell: a text to find, or
  // Entire cells on (an empty text then finds the empty cells).
  bool CanSearch() const;

  // The answer to the last command, e.g. "Replaced 3 cells."; empty clears it.
  void SetMessage(const QString& text);
  QString Message() const;
  // Where the commands look, e.g. "In the selected block".
  void SetScope(const QString& text);

  QLineEdit* FindField() const { return find_; }
  QLineEdit* ReplaceField() const { return replace_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 signals:
  void findRequested(bool forward);
  void replaceRequested();
  void replaceAllRequested();

 private:
  void ShowMode(Mode mode);
  void UpdateButtons();
  // Once, before the first show: at the main window's right edge, so the
  // grid's cells stay in sight.
  void PlaceBesideParent();

  Mode mode_ = Mode::Find;
  QLineEdit* find_ = nullptr;
  QLabel* replaceLabel_ = nullptr;
  QLineEdit* replace_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QCheckBox* entireCells_ = nullptr;
  QPushButton* findNext_ = nullptr;
  QPushButton* replaceOne_ = nullptr;
  QPushButton* replaceAll_ = nullptr;
  QLabel* scope_ = nullptr;
  QLabel* message_ = nullptr;
  bool placed_ = false;
};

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
// Alt+C, Alt+E and Alt+B toggle Match case, Entire cells and Selected block
// only, Alt+N, Alt+R and Alt+A
// press Find Next, Replace and Replace All, Alt+F and Alt+W go to the two
// fields, Ctrl+F and Ctrl+H switch between Find and Replace, Escape closes.

#include <QRect>
#include <QString>
#include <memory>
#include <string>

#include "griddata/editing/cell_search.h"
#include "window/tooldialog.h"

namespace Ui {
class FindReplaceDialog;
}
class QLineEdit;
class QTimer;

class FindReplaceDialog : public ToolDialog {
  Q_OBJECT

 public:
  enum class Mode { Find, Replace };
  // How long the question stays unchanged before questionSettled.
  static constexpr int kSettleMs = 300;

  explicit FindReplaceDialog(QWidget* parent);
  ~FindReplaceDialog() override;

  // Shows the dialog in that mode, in front, with the keyboard focus in the
  // find field and its text selected; the first time placed off `currentCell`.
  void Open(Mode mode, const QRect& currentCell = {});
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
  // "Selected block only": whether there is a block to keep to (else the box
  // is unticked and greyed), and whether it is ticked.
  void SetBlockChoice(bool available, bool ticked);
  bool BlockOnly() const;
  // In the Replace form, before Replace All: "32,478 matches in 4 columns".
  void SetMatchCount(const QString& text);
  QString MatchCount() const;
  // The count is stale: cleared now, asked for again once nothing else has
  // changed for a moment (questionSettled).
  void CountLater();

  // Places the dialog so that it does not cover `globalRect` (a found cell),
  // if it does: below the cell, else above it, else beside it, on the screen.
  void MoveOff(const QRect& globalRect);

  QLineEdit* FindField() const;
  QLineEdit* ReplaceField() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 signals:
  void findRequested(bool forward);
  void replaceRequested();
  void replaceAllRequested();
  // The user ticked or unticked "Selected block only".
  void blockOnlyToggled();
  // The text to find, an option or the scope has changed and stayed so for
  // a moment: the match count is stale.
  void questionSettled();

 private:
  void ShowMode(Mode mode);
  void UpdateButtons();
  void QuestionChanged();

  std::unique_ptr<Ui::FindReplaceDialog> ui_;
  Mode mode_ = Mode::Find;
  QTimer* settle_ = nullptr;
};

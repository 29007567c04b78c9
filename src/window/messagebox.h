#pragma once
// The program's modal message boxes.

#include <QMessageBox>
#include <QString>
#include <string>

class QWidget;

namespace prx448 {

// A QMessageBox wraps any line wider than half the screen or so. Each line of
// a message stays one line here: the box grows to its longest line, and only
// a line wider than the screen wraps. It is centred on its parent's window
// (on the screen without one), or on the window CentreOn names, for its
// final size.
class LineKeepingMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

  // For a box without a parent that opens over a window all the same; the
  // window must outlive the box's showing (nullptr again after it).
  void CentreOn(QWidget* window) { centreOn_ = window; }

 protected:
  void showEvent(QShowEvent* event) override;
  // The base box sizes itself again on every layout request.
  bool event(QEvent* event) override;

 private:
  void FitLongestLine();

  QWidget* centreOn_ = nullptr;
};

// The caption of every message box: the application title.
QString ApplicationTitle();

// A message text as the box shows it: every CR (and every CR LF) starts a
// new line.
QString DisplayText(const std::string& text);

// A modal box captioned with the application title, the text, one OK button
// and no icon. Returns when the user has closed the box, whichever way, with
// the activation given back to the parent's window.
void ShowMessageBox(QWidget* parent, const std::string& text);

// A modal question captioned with the application title, with Yes and No,
// No the default and Escape's; true for Yes.
bool AskYesNo(QWidget* parent, const std::string& text);

}  // namespace prx448

#pragma once
// The program's modal message boxes.

#include <QString>
#include <string>

class QWidget;

namespace prx448 {

// The caption of every message box: the application title.
QString ApplicationTitle();

// A message text as the box shows it: every CR (and every CR LF) starts a
// new line.
QString DisplayText(const std::string& text);

// A modal box captioned with the application title, the text, one OK button
// and no icon. Returns when the user has closed the box, whichever way, with
// the activation given back to the parent's window.
void ShowMessageBox(QWidget* parent, const std::string& text);

}  // namespace prx448

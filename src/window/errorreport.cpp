#include "window/errorreport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <new>

#include "window/activation.h"
#include "window/messagebox.h"
#include "window/reportbox.h"

namespace prx448 {

namespace {
// Set while a report is open: its own event loop may run further handlers.
bool reportOpen = false;

// Made by InstallErrorReport and kept to the program's end; nullptr when it
// could not be made, and a box is then made on the spot.
ReportBox* preparedBox = nullptr;

// The message of a report whose own text could not be made.
constexpr const char* kFallbackMessage = "Not enough memory to show the message of an error";

// True when the user chose OK.
bool AskOnPreparedBox(const std::string& message, QWidget* window) {
  try {
    const QString text = DisplayText(ErrorReportText(message));
    return preparedBox->Show(text, window);
  } catch (const std::bad_alloc&) {
    // The text, or the toolkit while it showed it, ran short: once more
    // with the text made with the box, which needs no more.
    return preparedBox->ShowFallback(window);
  }
}

bool AskOnNewBox(const std::string& message, QWidget* window) {
  LineKeepingMessageBox box(window);
  box.setWindowTitle(ApplicationTitle());
  box.setIcon(QMessageBox::Critical);
  box.setTextFormat(Qt::PlainText);
  box.setText(DisplayText(ErrorReportText(message)));
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(ok);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == ok;
}

}  // namespace

std::string ErrorReportText(const std::string& message) {
  std::string text = message;
  if (!text.empty() && text.back() != '.') text += '.';
  text += "\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.";
  return text;
}

void InstallErrorReport() noexcept {
  SetHandlerErrorReport(&ShowErrorReport);
  if (preparedBox != nullptr) return;
  try {
    preparedBox = new ReportBox(DisplayText(ErrorReportText(kFallbackMessage)));
  } catch (const std::bad_alloc&) {
    preparedBox = nullptr;
  }
}

void ShowErrorReport(const std::string& message) {
  if (reportOpen) KillProgram();
  reportOpen = true;
  QWidget* window = WindowForDialog();
  bool ok = true;
  try {
    ok = preparedBox != nullptr ? AskOnPreparedBox(message, window) : AskOnNewBox(message, window);
  } catch (const std::bad_alloc&) {
    // Not even a box could be shown. The program goes on, its edits kept, and
    // the error is not lost: it goes to standard error, which needs no memory.
    std::fputs("PRX448: an error, and no memory to report it: ", stderr);
    std::fputs(message.c_str(), stderr);
    std::fputc('\n', stderr);
  }
  reportOpen = false;
  if (!ok) KillProgram();
  GiveActivationBack(window);
}

ReportBox* PreparedErrorReportBox() { return preparedBox; }

}  // namespace prx448

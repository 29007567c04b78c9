#include "window/errorreport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "window/activation.h"
#include "window/messagebox.h"

namespace prx448 {

namespace {
// Set while a report is open: its own event loop may run further handlers.
bool reportOpen = false;

}  // namespace

std::string ErrorReportText(const std::string& message) {
  std::string text = message;
  if (!text.empty() && text.back() != '.') text += '.';
  text += "\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.";
  return text;
}

void InstallErrorReport() noexcept { SetHandlerErrorReport(&ShowErrorReport); }

void ShowErrorReport(const std::string& message) {
  if (reportOpen) KillProgram();
  reportOpen = true;
  QWidget* window = WindowForDialog();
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
  reportOpen = false;
  if (box.clickedButton() != ok) KillProgram();
  GiveActivationBack(window);
}

}  // namespace prx448

#include "messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace prx448 {

QString ApplicationTitle() { return QGuiApplication::applicationDisplayName(); }

QString DisplayText(const std::string& text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

void ShowMessageBox(QWidget* parent, const std::string& text) {
  QMessageBox box(parent);
  box.setWindowTitle(ApplicationTitle());
  box.setIcon(QMessageBox::NoIcon);
  box.setTextFormat(Qt::PlainText);
  box.setText(DisplayText(text));
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

}  // namespace prx448

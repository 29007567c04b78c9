#include "window/controlhelp.h"

#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "griddata/prx448_core.h"

namespace prx448 {

namespace {

// As the system writes paths: with backslashes on Windows.
QString AbsolutePath(const char* name) {
  return QDir::toNativeSeparators(QDir::current().absoluteFilePath(QString::fromUtf8(name)));
}

struct ButtonWords {
  const char* name;
  const char* action;  // short, for the accessible name
};

const ButtonWords kButtons[] = {
    {"buLoad", "load the data file"},
    {"buSaveWithNewName", "save the grid"},
    {"buResizeCols", "fit the columns"},
    {"buAbout", "about this program"},
    {"buLinkToWebClick", "copy the tutorial address"},
    {"buQuit", "quit"},
};

}  // namespace

QString ButtonHelp(const QPushButton& button, const CheckPurposes& checks) {
  const QString name = button.objectName();
  if (name == QLatin1String("buLoad")) {
    return QStringLiteral("Reads %1 into the grid, then checks %2.")
        .arg(AbsolutePath(griddata::kInputFileName), checks ? checks() : QString());
  }
  if (name == QLatin1String("buSaveWithNewName")) {
    return QStringLiteral("Writes every row of the grid to %1, replacing that file.")
        .arg(AbsolutePath(griddata::kOutputFileName));
  }
  if (name == QLatin1String("buResizeCols")) return QStringLiteral("Makes each column as wide as its widest text.");
  if (name == QLatin1String("buAbout")) return QStringLiteral("Shows what this program is and where it comes from.");
  if (name == QLatin1String("buLinkToWebClick")) {
    return QStringLiteral("Copies the address of this program's tutorial page to the clipboard.");
  }
  if (name == QLatin1String("buQuit")) return QStringLiteral("Closes the window and ends the program, without saving.");
  return {};
}

ControlHelp::ControlHelp(QWidget* window, CheckPurposes checks) : QObject(window), checks_(std::move(checks)) {
  for (const ButtonWords& words : kButtons) {
    auto* button = window->findChild<QPushButton*>(QString::fromUtf8(words.name));
    if (button == nullptr) continue;
    // The caption first, as the button shows it.
    button->setAccessibleName(button->text() + QStringLiteral(": ") + QString::fromUtf8(words.action));
    button->setToolTip(ButtonHelp(*button, checks_));
    button->setAccessibleDescription(button->toolTip());
    button->installEventFilter(this);
  }
}

void ControlHelp::DescribeEditor(QLineEdit& editor) {
  editor.setAccessibleName(QStringLiteral("Cell editor"));
  editor.setAccessibleDescription(
      QStringLiteral("Edits the text of the current cell; a cell of a checked column is checked again after every change."));
}

bool ControlHelp::eventFilter(QObject* watched, QEvent* event) {
  // Asked for by the mouse, or by a screen reader as the focus reaches it.
  if (event->type() == QEvent::ToolTip || event->type() == QEvent::FocusIn) {
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
      const QString help = ButtonHelp(*button, checks_);
      if (help != button->toolTip()) {
        button->setToolTip(help);
        button->setAccessibleDescription(help);
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace prx448

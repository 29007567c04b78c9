#include "window/activation.h"

#include <QApplication>
#include <QWidget>

namespace prx448 {

QWidget* WindowForDialog() {
  // A window just hidden may still count as active for a moment.
  QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active->isVisible()) return active;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible() && top->windowType() == Qt::Window) return top;
  }
  return nullptr;
}

void GiveActivationBack(QWidget* window) {
  if (window == nullptr) return;
  QWidget* top = window->window();
  if (top->isVisible()) top->activateWindow();
}

}  // namespace prx448

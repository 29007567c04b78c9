#include "window/activation.h"

#include <QApplication>
#include <QWidget>

namespace prx448 {

QWidget* WindowForDialog() {
  if (QWidget* active = QApplication::activeWindow()) return active;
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

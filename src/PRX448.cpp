#include <QApplication>

#include "prx448u1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Tprx448f1 window;
  window.show();
  return app.exec();
}

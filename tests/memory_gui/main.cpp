// One QApplication, on Qt's offscreen platform unless the environment names
// another, with a window icon and then the program's error report installed,
// in the order the program itself takes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "window/errorreport.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QPixmap icon(64, 64);
  icon.fill(Qt::darkCyan);
  app.setWindowIcon(QIcon(icon));
  prx448::InstallErrorReport();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// One QApplication for every GUI test, on Qt's offscreen platform unless the
// environment names another, with the program's error report installed.
#include <gtest/gtest.h>

#include <QApplication>

#include "window/errorreport.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  prx448::InstallErrorReport();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

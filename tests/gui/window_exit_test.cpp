// Every way out of the default error report but OK ends the program at once
// with exit code 0. Each case runs in a child process.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <functional>

#include "window/errorreport.h"
#include "window/prx448u1.h"
#include "window_support.h"

namespace {

// Loads from an empty directory, so the report opens, and answers it.
// Returning from the click at all means the program went on: exit code 7.
[[noreturn]] void LoadAndAnswer(const std::function<void(QMessageBox*)>& answer) {
  ScratchDir dir;
  Tprx448f1 window;
  window.show();
  auto* load = window.findChild<QPushButton*>(QStringLiteral("buLoad"));
  WithBoxes([&] { QTest::mouseClick(load, Qt::LeftButton); }, answer);
  std::_Exit(7);
}

TEST(ErrorReportExit, EveryWayButOkEndsTheProgramWithCodeZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* name;
    std::function<void(QMessageBox*)> answer;
  } cases[] = {
      {"Cancel", [](QMessageBox* box) { ClickButton(box, QMessageBox::Cancel); }},
      {"Escape", [](QMessageBox* box) { PressKey(box, Qt::Key_Escape); }},
      {"close button", [](QMessageBox* box) { box->close(); }},
      {"error while open",
       [](QMessageBox*) { prx448::RunHandler([] { throw griddata::GridError("Stream write error"); }); }},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(LoadAndAnswer(c.answer), ::testing::ExitedWithCode(0), "") << c.name;
  }
  // Control: OK goes on.
  EXPECT_EXIT(LoadAndAnswer([](QMessageBox* box) { ClickButton(box, QMessageBox::Ok); }),
              ::testing::ExitedWithCode(7), "");
}

}  // namespace

// The error report when memory is nearly gone: its box is made at start-up,
// so that showing it sets no window icon and takes little memory; each
// allocation it still makes, failed in turn, leaves the report shown all
// the same, with the error's text or, failing that, the text made with the
// box, and OK goes on.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <optional>
#include <vector>

#include "memory/failing_allocations.h"
#include "window/errorreport.h"
#include "window/messagebox.h"
#include "window/prx448u1.h"
#include "window/reportbox.h"
#include "window_support.h"

using testing_fakes::FailingAllocations;

namespace {

// Counts the window icons set while it is on.
class IconChanges : public QObject {
 public:
  IconChanges() { qApp->installEventFilter(this); }
  ~IconChanges() override { qApp->removeEventFilter(this); }
  bool on = false;
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (on && event->type() == QEvent::WindowIconChange && watched->isWindowType()) ++count;
    return false;
  }
};

struct Shown {
  bool seen = false;
  QMessageBox* box = nullptr;
  SeenBox what;
  int64_t allocations = 0;  // until the box was seen
  bool failed = false;      // whether the allocation to fail came before that
};

class ErrorReportMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // Reports "Stream write error" with the allocation numbered `failAt`
  // failed (-1: none), counting the allocations until the box shows, then
  // answers OK. Returning at all means the program went on.
  Shown Report(int64_t failAt) {
    Shown shown;
    std::optional<FailingAllocations> failing;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible() || shown.seen) return;
      shown.allocations = failing->Stop();
      shown.failed = testing_fakes::AllocationFailed();
      shown.seen = true;
      shown.box = box;
      shown.what.title = box->windowTitle();
      shown.what.text = box->text();
      shown.what.icon = box->icon();
      for (QAbstractButton* b : box->buttons()) shown.what.buttons.push_back(box->standardButton(b));
      if (box->defaultButton() != nullptr) shown.what.defaultButton = box->standardButton(box->defaultButton());
      ClickButton(box, QMessageBox::Ok);
    });
    poll.start();
    icons.on = true;
    failing.emplace(failAt);
    prx448::ShowErrorReport(message);
    failing->Stop();
    icons.on = false;
    poll.stop();
    return shown;
  }

  static QString Text(const std::string& m) { return prx448::DisplayText(prx448::ErrorReportText(m)); }

  const std::string message = "Stream write error";
  Tprx448f1 window;
  IconChanges icons;
};

TEST_F(ErrorReportMemory, TheBoxIsMadeAheadAndSetsNoIconWhenShown) {
  prx448::ReportBox* prepared = prx448::PreparedErrorReportBox();
  ASSERT_NE(prepared, nullptr);
  ASSERT_NE(prepared->Box()->windowHandle(), nullptr) << "no native window before the report";
  for (int round = 0; round < 2; ++round) {
    const Shown shown = Report(-1);
    ASSERT_TRUE(shown.seen);
    EXPECT_EQ(shown.box, prepared->Box());
    EXPECT_EQ(shown.what.title, prx448::ApplicationTitle());
    EXPECT_EQ(shown.what.text, Text(message));
    EXPECT_EQ(shown.what.icon, QMessageBox::Critical);
    EXPECT_EQ(shown.what.buttons, (std::vector<QMessageBox::StandardButton>{QMessageBox::Ok, QMessageBox::Cancel}));
    EXPECT_EQ(shown.what.defaultButton, QMessageBox::Ok);
    EXPECT_EQ(icons.count, 0) << "a window icon was set while the report opened";
    EXPECT_FALSE(shown.box->isVisible());
  }
}

// Every allocation of the report's own code, and of the C++ library on its
// behalf; the toolkit's own, which cannot fail safely, are not counted.
TEST_F(ErrorReportMemory, EveryAllocationFailedInTurnStillShowsTheReport) {
  struct OutsideTheToolkit {
    OutsideTheToolkit() { testing_fakes::CountOnlyCallersOutside("libQt6"); }
    ~OutsideTheToolkit() { testing_fakes::CountOnlyCallersOutside(nullptr); }
  } outside;
  const Shown counted = Report(-1);
  ASSERT_TRUE(counted.seen);
  ASSERT_GT(counted.allocations, 0);
  const QString fallback = Text("Not enough memory to show the message of an error");
  for (int64_t failAt = 0; failAt < counted.allocations; ++failAt) {
    SCOPED_TRACE(failAt);
    const Shown shown = Report(failAt);
    ASSERT_TRUE(shown.seen) << "no report";
    if (!shown.failed) continue;  // the count moved: nothing was failed
    EXPECT_TRUE(shown.what.text == Text(message) || shown.what.text == fallback) << shown.what.text.toStdString();
    EXPECT_EQ(shown.what.icon, QMessageBox::Critical);
    EXPECT_EQ(shown.what.buttons, (std::vector<QMessageBox::StandardButton>{QMessageBox::Ok, QMessageBox::Cancel}));
    EXPECT_EQ(shown.what.defaultButton, QMessageBox::Ok);
    EXPECT_EQ(icons.count, 0);
    if (HasFailure()) return;
  }
}

}  // namespace

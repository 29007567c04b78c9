// The busy cursor and progress dialog of long commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTest>
#include <QWidget>

#include "busyindicator.h"
#include "griddata/string_grid.h"

namespace {

// Counts the paints it gets.
class Probe : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

bool DialogShown(const QWidget& window) {
  for (const QProgressDialog* d : window.findChildren<QProgressDialog*>()) {
    if (d->isVisible()) return true;
  }
  return false;
}

TEST(BusyIndicator, BusyCursorForTheWholeCommandAndNothingAfter) {
  QWidget window;
  griddata::StringGrid grid(1, 1);
  {
    const BusyIndicator busy(&window, grid, "Loading");
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // A second one inside the first adds nothing and takes nothing away.
    { const BusyIndicator inner(&window, grid, "Inner"); }
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BusyIndicator, LongCommandShowsProgressAfterItsDelayAndStaysPainted) {
  Probe window;
  window.resize(200, 100);
  window.show();
  QApplication::processEvents();
  griddata::StringGrid grid(1, 1);
  {
    const BusyIndicator busy(&window, grid, "Loading");
    window.paints = 0;
    // Passes over the grid tick between rows; here the ticks come from a loop
    // that runs for somewhat longer than the dialog's delay.
    QElapsedTimer clock;
    clock.start();
    bool shownEarly = false;
    int64_t row = 0;
    while (clock.elapsed() < BusyIndicator::kDialogDelayMs + 3 * BusyIndicator::kRepaintEveryMs) {
      window.update();
      grid.TickProgress(row++);
      if (clock.elapsed() < BusyIndicator::kDialogDelayMs / 2) shownEarly = shownEarly || DialogShown(window);
    }
    EXPECT_FALSE(shownEarly);
    EXPECT_TRUE(DialogShown(window));
    EXPECT_GT(window.paints, 0);
  }
  EXPECT_FALSE(DialogShown(window));
  // The keyboard goes back to the window the dialog had taken it from.
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST(BusyIndicator, FinishRunningEndsItBeforeTheCommandDoes) {
  QWidget window;
  griddata::StringGrid grid(1, 1);
  const BusyIndicator busy(&window, grid, "Saving");
  BusyIndicator::FinishRunning();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  grid.TickProgress(0xFFFF);  // no longer the grid's progress sink: no crash, nothing shown
  EXPECT_FALSE(DialogShown(window));
  BusyIndicator::FinishRunning();  // nothing running: nothing happens
}

}  // namespace

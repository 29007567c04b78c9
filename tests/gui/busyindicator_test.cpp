// The busy cursor and progress dialog of long commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTest>
#include <QWidget>

#include "window/busyindicator.h"
#include "griddata/storage/string_grid.h"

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

TEST(BusyIndicator, ProgressTextCountsRowsOnceTheirNumberIsKnown) {
  struct Case {
    int64_t row, rowCount;
    const char* text;
  };
  const Case cases[] = {
      {4199999, 10000000, "Loading TestDataPRX448.txt: row 4,199,999 of 10,000,000"},
      {0, 1, "Loading TestDataPRX448.txt: row 0 of 1"},
      {999, 1000, "Loading TestDataPRX448.txt: row 999 of 1,000"},
      {5000, 1000, "Loading TestDataPRX448.txt: row 1,000 of 1,000"},  // never past the end
      {2147483646, 2147483647, "Loading TestDataPRX448.txt: row 2,147,483,646 of 2,147,483,647"},
      {65535, 0, "Loading TestDataPRX448.txt ..."},  // the number of rows not known yet
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BusyIndicator::ProgressText("Loading TestDataPRX448.txt", c.row, c.rowCount).toStdString(), c.text);
  }
}

TEST(BusyIndicator, DialogShowsTheRowReachedOnADeterminateBar) {
  QWidget window;
  window.show();
  griddata::StringGrid grid(1, 1);
  const BusyIndicator busy(&window, grid, "Saving TmpPRX448SavedFile.txt");
  QElapsedTimer clock;
  clock.start();
  int64_t row = 0;
  while (clock.elapsed() < BusyIndicator::kDialogDelayMs + 2 * BusyIndicator::kRepaintEveryMs) {
    grid.TickProgress(row++ | 0xFFFF, 10000000);
  }
  const QList<QProgressDialog*> dialogs = window.findChildren<QProgressDialog*>();
  ASSERT_EQ(dialogs.size(), 1);
  EXPECT_TRUE(dialogs[0]->labelText().startsWith("Saving TmpPRX448SavedFile.txt: row ")) << dialogs[0]->labelText().toStdString();
  EXPECT_TRUE(dialogs[0]->labelText().endsWith(" of 10,000,000"));
  EXPECT_EQ(dialogs[0]->maximum(), 10000000);
  EXPECT_GT(dialogs[0]->value(), 0);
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

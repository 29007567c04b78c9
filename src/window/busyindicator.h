#pragma once
// The look of a long command: a busy cursor for as long as the command runs
// and, once it has taken about a second, a progress dialog. Between rows of
// its passes over the grid the command reports that it is still busy; the
// window is then repainted now and then, with the user's input held back
// until the command is done, so nothing else can start in the meantime.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "griddata/interfaces.h"
#include "griddata/storage/string_grid.h"

class QProgressBar;
class QProgressDialog;

class BusyIndicator : public griddata::IProgress {
 public:
  // Shows the busy cursor and becomes the grid's progress sink. `label`
  // names the command in the progress dialog, e.g. "Loading file.txt".
  BusyIndicator(QWidget* window, griddata::StringGrid& grid, const QString& label);
  ~BusyIndicator() override;
  BusyIndicator(const BusyIndicator&) = delete;
  BusyIndicator& operator=(const BusyIndicator&) = delete;

  void StillBusy(int64_t row, int64_t rowCount, double done) override;

  // The dialog's text: "<label>: row 4,200,000 of 10,000,000" once the number
  // of rows is known (rowCount above 0), "<label> ..." before.
  static QString ProgressText(const QString& label, int64_t row, int64_t rowCount);

  // Ends the running indicator early, e.g. before a message box: the normal
  // cursor is back and the dialog gone. Does nothing when none is running.
  static void FinishRunning();
  // Whether a long command is running: what a timer would start now must
  // wait until it is done.
  static bool Running() { return running != nullptr; }

  // Milliseconds after which the progress dialog shows, and the least time
  // between two repaints of the window while busy.
  static constexpr int kDialogDelayMs = 1000;
  static constexpr int kRepaintEveryMs = 100;

 private:
  void Finish();

  QPointer<QWidget> window_;
  griddata::StringGrid& grid_;
  QString label_;
  QElapsedTimer started_;
  qint64 lastRepaint_ = 0;
  std::unique_ptr<QProgressDialog> dialog_;
  QProgressBar* bar_ = nullptr;  // the dialog's, set without its event processing
  static BusyIndicator* running;  // the one indicator that is up, if any
};

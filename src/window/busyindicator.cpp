#include "window/busyindicator.h"

#include "grid/groupedcount.h"

#include <QApplication>
#include <QCursor>
#include <QProgressBar>
#include <QProgressDialog>
#include <algorithm>
#include <climits>

#include "window/activation.h"

BusyIndicator* BusyIndicator::running = nullptr;

BusyIndicator::BusyIndicator(QWidget* window, griddata::StringGrid& grid, const QString& label)
    : window_(window), grid_(grid), label_(label) {
  if (running != nullptr) return;  // an indicator is already up: this one adds nothing
  running = this;
  started_.start();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  grid_.SetProgress(this);
}

BusyIndicator::~BusyIndicator() { Finish(); }

void BusyIndicator::FinishRunning() {
  if (running != nullptr) running->Finish();
}

void BusyIndicator::Finish() {
  if (running != this) return;
  running = nullptr;
  grid_.SetProgress(nullptr);
  if (dialog_ != nullptr) {
    dialog_.reset();
    bar_ = nullptr;
    prx448::GiveActivationBack(window_);
  }
  QApplication::restoreOverrideCursor();
}

QString BusyIndicator::ProgressText(const QString& label, int64_t row, int64_t rowCount) {
  if (rowCount <= 0) return label + QStringLiteral(" ...");
  return QStringLiteral("%1: row %2 of %3").arg(label, GroupedCount(std::min(row, rowCount)), GroupedCount(rowCount));
}

void BusyIndicator::StillBusy(int64_t row, int64_t rowCount, double done) {
  if (running != this) return;
  const qint64 now = started_.elapsed();
  if (now - lastRepaint_ < kRepaintEveryMs) return;
  lastRepaint_ = now;
  if (dialog_ == nullptr && now >= kDialogDelayMs && window_ != nullptr) {
    // A busy bar with no cancel button: a half-done load cannot be undone.
    dialog_ = std::make_unique<QProgressDialog>(QString(), QString(), 0, 0, window_);
    // The dialog's own value setter would also handle the user's input.
    bar_ = new QProgressBar(dialog_.get());
    dialog_->setBar(bar_);
    dialog_->setWindowTitle(QApplication::applicationName());
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->show();
  }
  if (dialog_ != nullptr) {
    dialog_->setLabelText(ProgressText(label_, row, rowCount));
    // A busy bar until the number of rows is known, then how far the whole
    // command has come, in steps of a row of the pass that runs.
    const int max = static_cast<int>(std::clamp<int64_t>(rowCount, 0, INT32_MAX));
    bar_->setRange(0, max);
    bar_->setValue(static_cast<int>(std::clamp(done, 0.0, 1.0) * max));
  }
  // Paints and the like only: clicks and keys wait until the command is done.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

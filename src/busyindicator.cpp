#include "busyindicator.h"

#include <QApplication>
#include <QCursor>
#include <QProgressDialog>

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
    // The dialog had taken the activation; without a window manager to hand
    // it back, the keyboard would stay with no window.
    if (window_ != nullptr) window_->activateWindow();
  }
  QApplication::restoreOverrideCursor();
}

void BusyIndicator::StillBusy() {
  if (running != this) return;
  const qint64 now = started_.elapsed();
  if (now - lastRepaint_ < kRepaintEveryMs) return;
  lastRepaint_ = now;
  if (dialog_ == nullptr && now >= kDialogDelayMs && window_ != nullptr) {
    // A busy bar with no cancel button: a half-done load cannot be undone.
    dialog_ = std::make_unique<QProgressDialog>(label_, QString(), 0, 0, window_);
    dialog_->setWindowTitle(QApplication::applicationName());
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->show();
  }
  // Paints and the like only: clicks and keys wait until the command is done.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

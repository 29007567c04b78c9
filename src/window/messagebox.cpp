#include "window/messagebox.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

#include "window/activation.h"

namespace prx448 {

void LineKeepingMessageBox::showEvent(QShowEvent* event) {
  QMessageBox::showEvent(event);
  FitLongestLine();
}

bool LineKeepingMessageBox::event(QEvent* event) {
  const bool handled = QMessageBox::event(event);
  if (event->type() == QEvent::LayoutRequest && isVisible()) FitLongestLine();
  return handled;
}

void LineKeepingMessageBox::FitLongestLine() {
  auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr || layout() == nullptr) return;
  const QRect screenArea = screen()->availableGeometry();
  label->setWordWrap(false);
  layout()->activate();
  int w = std::max(width(), layout()->totalMinimumSize().width());
  if (w > screenArea.width()) {
    label->setWordWrap(true);
    w = screenArea.width();
  }
  layout()->activate();
  const int h =
      layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(w) : layout()->totalMinimumSize().height();
  setFixedSize(w, h);
  // Centred on the window it belongs to, as Qt places a box with a parent,
  // for its final size; on the screen.
  const QWidget* owner = centreOn_ != nullptr       ? centreOn_->window()
                         : parentWidget() != nullptr ? parentWidget()->window()
                                                     : nullptr;
  const QPoint centre = owner != nullptr ? owner->frameGeometry().center() : screenArea.center();
  QRect placed(QPoint(0, 0), frameGeometry().size());
  placed.moveCenter(centre);
  const int maxLeft = std::max(screenArea.left(), screenArea.right() - placed.width() + 1);
  const int maxTop = std::max(screenArea.top(), screenArea.bottom() - placed.height() + 1);
  placed.moveTopLeft(QPoint(std::clamp(placed.left(), screenArea.left(), maxLeft),
                            std::clamp(placed.top(), screenArea.top(), maxTop)));
  move(placed.topLeft());
  // The size is final: no layout request of the changes above may undo it.
  QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
}

QString ApplicationTitle() { return QGuiApplication::applicationDisplayName(); }

QString DisplayText(const std::string& text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

namespace {

// A box of the program's own: the caption, the plain text, the buttons, and
// the one that Enter and Escape press.
void SetUpBox(QMessageBox& box, const std::string& text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
              QMessageBox::StandardButton preset) {
  box.setWindowTitle(ApplicationTitle());
  box.setIcon(icon);
  box.setTextFormat(Qt::PlainText);
  box.setText(DisplayText(text));
  box.setStandardButtons(buttons);
  box.setDefaultButton(preset);
  box.setEscapeButton(preset);
}

}  // namespace

void ShowMessageBox(QWidget* parent, const std::string& text) {
  LineKeepingMessageBox box(parent);
  SetUpBox(box, text, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok);
  box.exec();
  GiveActivationBack(parent);
}

bool AskYesNo(QWidget* parent, const std::string& text) {
  LineKeepingMessageBox box(parent);
  SetUpBox(box, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  const bool yes = box.exec() == QMessageBox::Yes;
  GiveActivationBack(parent);
  return yes;
}

}  // namespace prx448

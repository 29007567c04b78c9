#pragma once
// Enter and the keypad's Enter press a focused button as Space does: down on
// the key press, clicked on the release. Qt gives Enter to buttons only in
// dialogs, for their default button.

#include <QObject>

class QWidget;

class EnterPressesButton : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // One filter, owned by the window, on every button of the window.
  static void InstallOn(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

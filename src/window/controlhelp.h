#pragma once
// What each control of the window is for, in words: tooltips and accessible
// names and descriptions of the buttons and of the cell editor. The Load and
// Save buttons name the absolute path of their file, worked out again when
// the tooltip is asked for and when the button takes the focus: the path
// follows the current directory of that moment.

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;

namespace prx448 {

// What the load checks, "column 2 for length and column 1 against the list".
using CheckPurposes = std::function<QString()>;

// The sentence a button's tooltip and accessible description show.
QString ButtonHelp(const QPushButton& button, const CheckPurposes& checks);

// Names and describes the buttons among `window`'s children and keeps the
// help of Load and Save up to date with the current directory.
class ControlHelp : public QObject {
  Q_OBJECT

 public:
  ControlHelp(QWidget* window, CheckPurposes checks);
  static void DescribeEditor(QLineEdit& editor);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CheckPurposes checks_;
};

}  // namespace prx448

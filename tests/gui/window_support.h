#pragma once
// Helpers of the window tests: answering modal boxes from a timer, a scratch
// working directory, and a snapshot of everything a failed load must not touch.

#include <QDir>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "window/prx448u1.h"

// What a modal message box showed when it was found.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  std::vector<QMessageBox::StandardButton> buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Runs action; every modal message box that opens meanwhile is recorded and
// handed to answer, which must close it. Boxes that are not message boxes fail
// the test.
std::vector<SeenBox> WithBoxes(const std::function<void()>& action,
                               const std::function<void(QMessageBox*)>& answer);

// Answers: a real mouse click on a button, a key on the box.
void ClickButton(QMessageBox* box, QMessageBox::StandardButton which);
void PressKey(QMessageBox* box, Qt::Key key);

// The lines of a box's text.
QStringList Lines(const SeenBox& box);

// Makes a fresh temporary directory the current one for the test's lifetime.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  QString Path(const QString& name) const { return dir_.filePath(name); }
  void Write(const QString& name, const std::string& bytes) const;
  std::string Read(const QString& name) const;

 private:
  QTemporaryDir dir_;
  QString previous_;
};

// Counts, texts, widths and colours of the window's grid.
struct GridSnapshot {
  explicit GridSnapshot(const Tprx448f1& w);
  bool operator==(const GridSnapshot&) const = default;
  int rows = 0;
  int cols = 0;
  std::vector<std::vector<std::string>> cells;
  std::vector<int> widths;
  std::vector<griddata::TGraphicsColor> fg, bg;
};

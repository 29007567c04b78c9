#include "window_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

std::vector<SeenBox> WithBoxes(const std::function<void()>& action,
                               const std::function<void(QMessageBox*)>& answer) {
  std::vector<SeenBox> seen;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
      ADD_FAILURE() << "a modal widget that is not a message box: " << modal->metaObject()->className();
      modal->close();
      return;
    }
    timer.stop();
    SeenBox s;
    s.title = box->windowTitle();
    s.text = box->text();
    s.icon = box->icon();
    for (QAbstractButton* b : box->buttons()) s.buttons.push_back(box->standardButton(b));
    if (box->defaultButton() != nullptr) s.defaultButton = box->standardButton(box->defaultButton());
    seen.push_back(s);
    answer(box);
    timer.start();
  });
  timer.start();
  action();
  timer.stop();
  return seen;
}

void ClickButton(QMessageBox* box, QMessageBox::StandardButton which) {
  QAbstractButton* b = box->button(which);
  ASSERT_NE(b, nullptr);
  QTest::mouseClick(b, Qt::LeftButton);
}

void PressKey(QMessageBox* box, Qt::Key key) { QTest::keyClick(box, key); }

QStringList Lines(const SeenBox& box) { return box.text.split(QLatin1Char('\n')); }

ScratchDir::ScratchDir() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
ScratchDir::~ScratchDir() { QDir::setCurrent(previous_); }

void ScratchDir::Write(const QString& name, const std::string& bytes) const {
  QFile f(Path(name));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string ScratchDir::Read(const QString& name) const {
  QFile f(Path(name));
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

GridSnapshot::GridSnapshot(const Tprx448f1& w) : rows(w.sgData.RowCount()), cols(w.sgData.ColCount()) {
  for (int r = 0; r < rows; ++r) cells.push_back(w.sgData.Rows(r));
  for (int c = 0; c < cols; ++c) widths.push_back(w.sgData.ColWidths(c));
  for (int c = 0; c <= griddata::kGridMaxXIndex; ++c)
    for (int r = 0; r <= griddata::kGridMaxYIndex; ++r) {
      fg.push_back(w.clFgG[c][r]);
      bg.push_back(w.clBgG[c][r]);
    }
}

#pragma once
// The real window with a loaded data file, driven by real key and mouse
// events, and the grid's pixels read back from a grab of its viewport.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "grid/badcellnavigation.h"
#include "grid/gridwidget.h"
#include "window/prx448u1.h"
#include "window_support.h"

// Rows 0 to 5: column 1 MA, NY, CA, MA, TX, MA; column 2 holds ten letters in
// row 1 and is empty in row 3.
inline constexpr const char* kSixLines =
    "id0,MA,abc\r\n"
    "id1,NY,abcdefghij\r\n"
    "id2,CA,abc\r\n"
    "id3,MA,\r\n"
    "id4,TX,x\r\n"
    "id5,MA,y\r\n";

// The beeps of searches that find nothing (F8, Find, Replace), counted in
// place of the system beep for as long as the object lives.
class CountedBeeps {
 public:
  CountedBeeps() {
    heard_ = 0;
    prx448::SetBeeper(&Count);
  }
  ~CountedBeeps() { prx448::SetBeeper(nullptr); }
  CountedBeeps(const CountedBeeps&) = delete;
  CountedBeeps& operator=(const CountedBeeps&) = delete;
  int Heard() const { return heard_; }

 private:
  static void Count() { ++heard_; }
  static inline int heard_ = 0;
};

class GridFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<Tprx448f1>();
    grid = window->findChild<GridWidget*>("sgData");
    ASSERT_NE(grid, nullptr);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QObject::connect(grid, &GridWidget::setEditText, [this](int, int, const QString&) { ++editEvents; });
  }
  void TearDown() override { window.reset(); }

  void Load(const std::string& bytes) {
    scratch.Write("TestDataPRX448.txt", bytes);
    window->buLoadClick();
    grid->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(grid->hasFocus());
  }

  // Keys go wherever the keyboard focus is, as the user's do.
  static void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
  }
  static void Type(const char* text) {
    for (const char* p = text; *p; ++p) QTest::keyClick(QApplication::focusWidget(), *p);
  }
  void ClickCell(int col, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, grid->CellRect(col, row).center());
  }
  // Makes a cell current with a click on it (a click on another cell opens no edit).
  void Browse(int col, int row) {
    if (grid->CurrentCol() == col && grid->CurrentRow() == row) ClickCell(col == 0 ? 1 : 0, row);
    ClickCell(col, row);
    ASSERT_EQ(grid->CurrentCol(), col);
    ASSERT_EQ(grid->CurrentRow(), row);
    ASSERT_FALSE(grid->IsEditing());
  }

  QImage Shot() const { return grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The pixel just inside a cell's top-left corner, off its text.
  QRgb CornerPixel(int col, int row) const {
    const QRect r = grid->CellRect(col, row);
    return Shot().pixel(r.left() + 1, r.top() + 1);
  }
  std::string Cell(int col, int row) const { return window->sgData.Cells(col, row); }
  bool IsBad(int col, int row) const { return window->CellBg(col, row) == griddata::kClBgBad; }
  QString EditorText() const { return grid->Editor()->text(); }

  ScratchDir scratch;
  std::unique_ptr<Tprx448f1> window;
  GridWidget* grid = nullptr;
  int editEvents = 0;
};

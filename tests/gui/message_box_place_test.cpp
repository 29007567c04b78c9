// Every message box is centred on the window and as high as its text and
// buttons need: the program's messages and the error report alike.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>

#include "window/errorreport.h"
#include "window/prx448u1.h"
#include "window_support.h"

namespace {

struct Placed {
  QRect box;
  QRect label;
  QRect buttons;
  int labelNeeds = 0;  // the label's height for its text
  bool wraps = false;
};

Placed Answer(QMessageBox* box) {
  QApplication::processEvents();
  Placed p;
  p.box = box->frameGeometry();
  const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  const auto* buttons = box->findChild<QDialogButtonBox*>();
  if (label != nullptr) {
    p.label = label->geometry();
    p.labelNeeds = label->sizeHint().height();
    p.wraps = label->wordWrap();
  }
  if (buttons != nullptr) p.buttons = buttons->geometry();
  ClickButton(box, box->defaultButton() != nullptr ? box->standardButton(box->defaultButton()) : QMessageBox::Ok);
  return p;
}

class MessageBoxPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  std::vector<Placed> Run(const std::function<void()>& action) {
    std::vector<Placed> placed;
    WithBoxes(action, [&](QMessageBox* box) { placed.push_back(Answer(box)); });
    return placed;
  }
  void ExpectCentredAndTight(const std::vector<Placed>& placed, const char* what) {
    ASSERT_EQ(placed.size(), 1u) << what;
    const Placed& p = placed.front();
    const QPoint offset = p.box.center() - window.frameGeometry().center();
    EXPECT_LE(std::abs(offset.x()), 1) << what << ": box " << p.box.left() << ".." << p.box.right();
    EXPECT_LE(std::abs(offset.y()), 1) << what;
    // No empty band between the text and the buttons beyond the layout's spacing.
    EXPECT_LE(p.label.height(), p.labelNeeds + 2) << what;
    EXPECT_FALSE(p.wraps) << what;
  }
  ScratchDir scratch;
  Tprx448f1 window;
};

TEST_F(MessageBoxPlace, EveryBoxIsCentredOnTheWindowAndFitsItsText) {
  ExpectCentredAndTight(Run([&] { window.buAboutClick(); }), "About");
  ExpectCentredAndTight(Run([&] { window.buResizeColsClick(); }), "resize notice");
  ExpectCentredAndTight(Run([&] { window.buSaveWithNewNameClick(); }), "save confirmation");
  // A missing data file: the error report.
  ExpectCentredAndTight(Run([&] { window.buLoadClick(); }), "error report");
}

}  // namespace

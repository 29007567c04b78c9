// Enter and the keypad's Enter on a focused button press it, as Space does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "window/prx448u1.h"
#include "window_support.h"

namespace {

class EnterKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<Tprx448f1>();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  // After a message box the window must be active again before a button has the focus.
  QPushButton* Focused(const char* name) const {
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(name));
    b->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(b->hasFocus()) << name;
    return b;
  }
  std::unique_ptr<Tprx448f1> window;
};

struct KeyCase {
  const char* what;
  Qt::Key key;
  Qt::KeyboardModifiers mods;
  int clicks;
};
const KeyCase kKeys[] = {
    {"Enter", Qt::Key_Return, Qt::NoModifier, 1},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
    {"Space", Qt::Key_Space, Qt::NoModifier, 1},
    {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, 0},
    {"Shift+keypad Enter", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, 0},
};

TEST_F(EnterKeyTest, KeysOnAFocusedButtonClickItOnce) {
  for (const KeyCase& k : kKeys) {
    QPushButton* link = Focused("buLinkToWebClick");
    QSignalSpy clicked(link, &QPushButton::clicked);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(link, k.key, k.mods);
    EXPECT_EQ(clicked.count(), k.clicks) << k.what;
    const QString expected = k.clicks ? QString::fromUtf8(kTutorialAddress) : QStringLiteral("before");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected) << k.what;
    EXPECT_FALSE(link->isDown()) << k.what;
  }
}

TEST_F(EnterKeyTest, DownOnThePressClickedOnTheRelease) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    QPushButton* about = Focused("buAbout");
    QSignalSpy clicked(about, &QPushButton::clicked);
    const Qt::KeyboardModifiers mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyPress(about, key, mods);
    EXPECT_TRUE(about->isDown()) << key;
    EXPECT_EQ(clicked.count(), 0) << key;
    // The click runs the command: the About box opens, once.
    const auto boxes = WithBoxes([&] { QTest::keyRelease(about, key, mods); },
                                 [](QMessageBox* box) { ClickButton(box, QMessageBox::Ok); });
    EXPECT_EQ(boxes.size(), 1u) << key;
    EXPECT_EQ(clicked.count(), 1) << key;
  }
}

TEST_F(EnterKeyTest, EveryButtonOfTheWindowTakesEnter) {
  for (QPushButton* b : window->findChildren<QPushButton*>()) {
    QSignalSpy pressed(b, &QPushButton::pressed);
    b->setFocus();
    QTest::keyPress(b, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1) << b->objectName().toStdString();
    b->setDown(false);  // no release: the command itself does not run
  }
}

}  // namespace

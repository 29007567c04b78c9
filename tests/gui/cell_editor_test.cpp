// The cell editor alone, without a grid: the keys that close it and where
// they send the current cell, the keys it keeps, and that only the user's
// typing counts as an edit.
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "grid/grideditor.h"

namespace {

using Move = GridEditor::Move;

class CellEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    grid_.resize(300, 100);
    grid_.setFocusPolicy(Qt::StrongFocus);
    grid_.show();
    grid_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid_));
    editor_ = std::make_unique<GridEditor>(&grid_, &grid_);
  }
  void Open(const QString& text) { editor_->Open(text, QRect(10, 10, 120, 24)); }
  QLineEdit* Line() const { return editor_->LineEdit(); }

  QWidget grid_;
  std::unique_ptr<GridEditor> editor_;
};

TEST_F(CellEditor, KeysThatLeaveTheCellAskForTheirMove) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int caret;  // -1: the whole text stays selected
    Move move;
  };
  const Case cases[] = {
      {Qt::Key_Return, Qt::NoModifier, -1, Move::Right},
      {Qt::Key_Enter, Qt::KeypadModifier, 2, Move::Right},
      {Qt::Key_Return, Qt::ShiftModifier, -1, Move::Left},
      {Qt::Key_Up, Qt::NoModifier, 1, Move::Up},
      {Qt::Key_Down, Qt::NoModifier, 1, Move::Down},
      {Qt::Key_PageUp, Qt::NoModifier, -1, Move::PageUp},
      {Qt::Key_PageDown, Qt::NoModifier, -1, Move::PageDown},
      {Qt::Key_Left, Qt::NoModifier, -1, Move::Left},
      {Qt::Key_Left, Qt::NoModifier, 0, Move::Left},
      {Qt::Key_Right, Qt::NoModifier, -1, Move::Right},
      {Qt::Key_Right, Qt::NoModifier, 4, Move::Right},
  };
  for (const Case& c : cases) {
    Open(QStringLiteral("abcd"));
    if (c.caret >= 0) Line()->setCursorPosition(c.caret);
    QSignalSpy asked(editor_.get(), &GridEditor::closeAsked);
    QTest::keyClick(Line(), c.key, c.mods);
    ASSERT_EQ(asked.size(), 1) << c.key << " caret " << c.caret;
    EXPECT_EQ(asked.at(0).at(0).value<Move>(), c.move) << c.key << " caret " << c.caret;
    editor_->Drop();
  }
}

TEST_F(CellEditor, ArrowsInsideTheTextMoveTheCaretAndEscapeDoesNothing) {
  Open(QStringLiteral("abcd"));
  Line()->setCursorPosition(2);
  QSignalSpy asked(editor_.get(), &GridEditor::closeAsked);
  QTest::keyClick(Line(), Qt::Key_Left);
  QTest::keyClick(Line(), Qt::Key_Right);
  QTest::keyClick(Line(), Qt::Key_Escape);
  EXPECT_EQ(asked.size(), 0);
  EXPECT_TRUE(editor_->IsOpen());
  EXPECT_EQ(Line()->text(), QStringLiteral("abcd"));
  EXPECT_EQ(Line()->cursorPosition(), 2);
}

TEST_F(CellEditor, AltEnterAsksForTheFillAndTabForTheNextControl) {
  Open(QStringLiteral("x"));
  QSignalSpy fill(editor_.get(), &GridEditor::fillAsked);
  QSignalSpy tab(editor_.get(), &GridEditor::tabAsked);
  QTest::keyClick(Line(), Qt::Key_Return, Qt::AltModifier);
  QTest::keyClick(Line(), Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClick(Line(), Qt::Key_Tab);
  QTest::keyClick(Line(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(fill.size(), 2);
  ASSERT_EQ(tab.size(), 2);
  EXPECT_TRUE(tab.at(0).at(0).toBool());
  EXPECT_FALSE(tab.at(1).at(0).toBool());
}

TEST_F(CellEditor, OnlyTheUsersTypingIsAnEdit) {
  QSignalSpy edited(editor_.get(), &GridEditor::textEdited);
  Open(QStringLiteral("abc"));
  EXPECT_EQ(edited.size(), 0) << "opening";
  QTest::keyClicks(Line(), QStringLiteral("z"));
  ASSERT_EQ(edited.size(), 1);
  EXPECT_EQ(edited.at(0).at(0).toString(), QStringLiteral("z"));
  Line()->setCursorPosition(0);
  editor_->Reload("z");
  EXPECT_EQ(Line()->cursorPosition(), 0) << "the same text is left alone, caret and all";
  editor_->Reload("other");
  EXPECT_EQ(Line()->text(), QStringLiteral("other"));
  EXPECT_EQ(edited.size(), 1) << "reloading";
}

TEST_F(CellEditor, CloseHandsOverTheTextWhileClosingThenHides) {
  Open(QStringLiteral("abc"));
  QString last;
  bool closingMeanwhile = false;
  editor_->Close(true, [&](const QString& text) {
    last = text;
    closingMeanwhile = editor_->IsClosing() && editor_->IsOpen();
  });
  EXPECT_EQ(last, QStringLiteral("abc"));
  EXPECT_TRUE(closingMeanwhile);
  EXPECT_FALSE(editor_->IsOpen());
  EXPECT_FALSE(Line()->isVisible());
  int calls = 0;
  editor_->Close(true, [&](const QString&) { ++calls; });
  EXPECT_EQ(calls, 0) << "a closed editor closes no further";
}

TEST_F(CellEditor, AFocusMoveToAnotherControlClosesTheEdit) {
  QLineEdit other(&grid_);
  other.show();
  Open(QStringLiteral("abc"));
  QSignalSpy left(editor_.get(), &GridEditor::focusLeft);
  other.setFocus(Qt::TabFocusReason);
  ASSERT_EQ(left.size(), 1);
  EXPECT_FALSE(left.at(0).at(0).toBool());
}

}  // namespace

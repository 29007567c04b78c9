// Ctrl+Space and Shift+Space are the grid's wherever the focus is in the
// main window: on a focused button they select in the grid, never press the
// button (Load would read the file again over the user's edits, the link
// button would take the clipboard). In the open editor Shift+Space types a
// space.

#include <QClipboard>
#include <QMessageBox>

#include "grid_fixture.h"

namespace {

using SpaceKeys = GridFixture;

}  // namespace

TEST_F(SpaceKeys, OnAFocusedButtonTheySelectInTheGridAndPressNothing) {
  const struct {
    const char* button;
    Qt::KeyboardModifiers mods;
    QRect selected;  // with (1, 2) current
  } cases[] = {
      {"buLoad", Qt::ControlModifier, QRect(QPoint(1, 0), QPoint(1, 5))},
      {"buLinkToWebClick", Qt::ShiftModifier, QRect(QPoint(0, 2), QPoint(6, 2))},
      {"buSaveWithNewName", Qt::ControlModifier, QRect(QPoint(1, 0), QPoint(1, 5))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Load(kSixLines);
    Browse(1, 2);
    Type("NY");
    Key(Qt::Key_Return);
    grid->SetCurrentCell(1, 2);
    auto* button = window->findChild<QPushButton*>(c.button);
    ASSERT_NE(button, nullptr);
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's"));
    int clicks = 0;
    const auto counting = QObject::connect(button, &QPushButton::pressed, [&] { ++clicks; });

    // A pressed button's box (Save's confirmation) is answered, not waited on.
    const auto boxes = WithBoxes([&] { Key(Qt::Key_Space, c.mods); },
                                 [](QMessageBox* box) { ClickButton(box, QMessageBox::Ok); });
    QObject::disconnect(counting);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isDown());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->Selection(), c.selected);
    EXPECT_EQ(Cell(1, 2), "NY");  // no load ran
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's"));
    EXPECT_FALSE(grid->IsEditing());
  }
}

TEST_F(SpaceKeys, InTheOpenEditorShiftSpaceTypesASpace) {
  Load(kSixLines);
  Browse(0, 1);
  Type("a");
  Key(Qt::Key_Space, Qt::ShiftModifier);
  Type("b");
  Key(Qt::Key_Space, Qt::ControlModifier);  // the editor's: no block, no close
  EXPECT_TRUE(grid->IsEditing());
  EXPECT_EQ(EditorText(), QStringLiteral("a b"));
  EXPECT_EQ(grid->Selection(), QRect(0, 1, 1, 1));
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(0, 1), "a b");
}

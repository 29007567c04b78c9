// Which cells a cut or a paste re-checks: every cell whose text it changed,
// and no other.
#include <QClipboard>
#include <QGuiApplication>

#include "grid_fixture.h"

using GridClipboardRecheck = GridFixture;

TEST_F(GridClipboardRecheck, ACutOfEmptyCellsChangesNoColour) {
  grid->setFocus();
  Browse(1, 0);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  ASSERT_EQ(grid->Selection(), QRect(QPoint(1, 0), QPoint(1, 2)));
  Key(Qt::Key_X, Qt::ControlModifier);
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(IsBad(1, row)) << row;
}

TEST_F(GridClipboardRecheck, APasteRechecksEveryCellItChangedOnEveryLine) {
  struct Case {
    const char* what;
    bool load;                // else the starting grid, empty and all good
    const char* uncheckedRow0;  // written into (1, 0) beforehand, with no check
    const char* clip;
    std::vector<bool> bad;  // column 1, rows 0 to 2, afterwards
  };
  const Case cases[] = {
      {"an empty line leaves its empty cell unchecked", false, nullptr, "TX\r\n\r\nNY\r\n", {true, false, false}},
      {"two lines over good cells", true, nullptr, "TX\r\nTX\r\n", {true, true, false}},
      {"the same text is no change", true, "ZZ", "ZZ\r\nTX\r\n", {false, true, false}},
  };
  for (const Case& c : cases) {
    if (c.load) Load(kSixLines);
    if (c.uncheckedRow0 != nullptr) window->sgData.SetCells(1, 0, c.uncheckedRow0);
    grid->setFocus();
    Browse(1, 0);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clip));
    Key(Qt::Key_V, Qt::ControlModifier);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(IsBad(1, row), c.bad[static_cast<size_t>(row)]) << c.what << " " << row;
  }
}

// The grid through QAccessible, as a screen reader walks it: a table of the
// grid's size, cells made on demand with their text and explanation, and the
// focus and description events; names and descriptions of the other controls.

#include <QAccessible>
#include <QLabel>
#include <vector>

#include "grid_fixture.h"
#include "grid/gridaccessible.h"

namespace {

struct SeenEvent {
  QAccessible::Event type;
  QObject* object;
  int child;
};
std::vector<SeenEvent> seenEvents;
void RecordEvent(QAccessibleEvent* event) { seenEvents.push_back({event->type(), event->object(), event->child()}); }

class GridAccessibleTest : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    seenEvents.clear();
    // The offscreen platform has no accessibility bridge to deliver them.
    prx448::SetAccessibleEventSink(&RecordEvent);
  }
  void TearDown() override {
    prx448::SetAccessibleEventSink(nullptr);
    GridFixture::TearDown();
  }
  QAccessibleInterface* Table() const { return QAccessible::queryAccessibleInterface(grid); }
  std::vector<SeenEvent> EventsOf(QAccessible::Event type) const {
    std::vector<SeenEvent> found;
    for (const SeenEvent& e : seenEvents)
      if (e.type == type && e.object == grid) found.push_back(e);
    return found;
  }
};

}  // namespace

TEST_F(GridAccessibleTest, TableOfTheGridsSizeWithCellsOnDemand) {
  Load(kSixLines);
  QAccessibleInterface* table = Table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->role(), QAccessible::Table);
  QAccessibleTableInterface* t = table->tableInterface();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->rowCount(), 6);
  EXPECT_EQ(t->columnCount(), 7);
  EXPECT_EQ(table->childCount(), 42);

  struct CellCase {
    int row, col;
    QString name, description;
  };
  const std::vector<CellCase> cases = {
      {4, 1, "TX", "Not allowed: column 1 must be exactly MA, CA or NY."},
      {1, 1, "NY", "Passes: one of MA, CA, NY."},
      {1, 2, "abcdefghij", "Passes: 10 bytes of at most 10."},
      {2, 0, "id2", ""},
      {0, 5, "", ""},
  };
  for (const CellCase& tc : cases) {
    QAccessibleInterface* cell = t->cellAt(tc.row, tc.col);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->text(QAccessible::Name), tc.name);
    EXPECT_EQ(cell->text(QAccessible::Description), tc.description);
    QAccessibleTableCellInterface* c = cell->tableCellInterface();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->rowIndex(), tc.row);
    EXPECT_EQ(c->columnIndex(), tc.col);
    EXPECT_EQ(cell->parent(), table);
    // The same cell by its index among the table's children, and back.
    EXPECT_EQ(table->child(tc.row * 7 + tc.col), cell);
    EXPECT_EQ(table->indexOfChild(cell), tc.row * 7 + tc.col);
    // Its rectangle is the cell's on the screen.
    const QRect r = grid->CellRect(tc.col, tc.row);
    EXPECT_EQ(cell->rect(), QRect(grid->viewport()->mapToGlobal(r.topLeft()), r.size()));
    EXPECT_EQ(table->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
  }
  EXPECT_EQ(t->cellAt(6, 0), nullptr);
  EXPECT_EQ(t->cellAt(0, 7), nullptr);
}

TEST_F(GridAccessibleTest, BigGridMakesOnlyTheCellsAskedFor) {
  std::string lines;
  for (int i = 0; i < 200000; ++i) lines += "r,MA,x\r\n";
  Load(lines);
  QAccessibleTableInterface* t = Table()->tableInterface();
  EXPECT_EQ(t->rowCount(), 200000);
  EXPECT_EQ(Table()->childCount(), 1400000);
  // Walking many cells keeps the number of live cell objects bounded: a cell
  // asked for again after others may be a new object, but reads the same.
  for (int row = 0; row < 10000; ++row) ASSERT_EQ(t->cellAt(row, 1)->text(QAccessible::Name), "MA");
  EXPECT_EQ(t->cellAt(199999, 2)->text(QAccessible::Name), "x");
}

TEST_F(GridAccessibleTest, FocusFollowsTheCurrentCell) {
  Load(kSixLines);
  Browse(1, 2);
  seenEvents.clear();
  Key(Qt::Key_Down);
  Key(Qt::Key_F8);  // to (1, 4), the bad cell
  const std::vector<SeenEvent> focus = EventsOf(QAccessible::Focus);
  ASSERT_EQ(focus.size(), 2u);
  EXPECT_EQ(focus[0].child, 3 * 7 + 1);
  EXPECT_EQ(focus[1].child, 4 * 7 + 1);
  QAccessibleInterface* focused = Table()->child(focus[1].child);
  EXPECT_EQ(focused->text(QAccessible::Name), "TX");
  EXPECT_TRUE(focused->state().focused);
  EXPECT_EQ(Table()->focusChild(), focused);
}

TEST_F(GridAccessibleTest, DescriptionChangesUnderAnOpenEdit) {
  Load(kSixLines);
  Browse(1, 4);
  seenEvents.clear();
  Type("N");
  Type("Y");
  const std::vector<SeenEvent> changed = EventsOf(QAccessible::DescriptionChanged);
  ASSERT_GE(changed.size(), 2u);
  for (const SeenEvent& e : changed) EXPECT_EQ(e.child, 4 * 7 + 1);
  EXPECT_EQ(Table()->child(4 * 7 + 1)->text(QAccessible::Description), "Passes: one of MA, CA, NY.");
  // While the edit is open the editor has the focus.
  EXPECT_EQ(Table()->focusChild(), QAccessible::queryAccessibleInterface(grid->Editor()));
}

TEST_F(GridAccessibleTest, ControlsHaveNamesAndDescriptions) {
  std::vector<QWidget*> controls = {grid->Editor(), window->findChild<QLabel*>("laBadCells")};
  for (QPushButton* b : window->findChildren<QPushButton*>()) controls.push_back(b);
  ASSERT_EQ(controls.size(), 8u);
  for (QWidget* w : controls) {
    ASSERT_NE(w, nullptr);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
    EXPECT_FALSE(a->text(QAccessible::Description).isEmpty()) << w->objectName().toStdString();
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      EXPECT_TRUE(a->text(QAccessible::Name).contains(b->text()));
    }
  }
  EXPECT_EQ(Table()->text(QAccessible::Name), "Data grid");
  // Both sentences name the checked columns from the table of checks.
  EXPECT_EQ(Table()->text(QAccessible::Description),
            "The cells of the data file. Column 1 and column 2 are checked; F8 goes to the next bad cell, Shift+F8 to "
            "the previous one.");
  EXPECT_TRUE(window->findChild<QPushButton*>("buLoad")->toolTip().endsWith(
      "into the grid, then checks column 2 for length and column 1 against the list."));
  // The count line reads its count once there is one.
  Load(kSixLines);
  QApplication::processEvents();
  EXPECT_EQ(QAccessible::queryAccessibleInterface(window->findChild<QLabel*>("laBadCells"))->text(QAccessible::Name),
            QString::fromUtf8("1 bad cell \xE2\x80\x94 column 1: 1"));
}

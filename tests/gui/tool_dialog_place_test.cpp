// Where the tool dialogs open: off the main window's buttons and the grid's
// current cell, beside, below or above the window where the screen has room,
// else the least covering place; always on the screen. First the geometry
// alone, then Find, Bad values and Go to row on the real window.

#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "window/badvaluesdialog.h"
#include "window/findreplacedialog.h"
#include "window/gotorow.h"
#include "window/tooldialogplace.h"

namespace {

const QRect kScreen(0, 0, 1280, 1024);

// A window with two buttons along its top and a current cell below them.
ToolDialogRoom RoomFor(const QRect& window, QRect cell = {}) {
  ToolDialogRoom room{kScreen, window, {}, {}};
  room.keepVisible = {QRect(window.topLeft() + QPoint(16, 16), QSize(75, 25)),
                      QRect(window.topRight() + QPoint(-90, 16), QSize(75, 25))};
  room.keepVisible.push_back(cell.isEmpty() ? QRect(window.topLeft() + QPoint(40, 100), QSize(60, 18)) : cell);
  return room;
}

bool CoversAny(const QRect& place, const std::vector<QRect>& rects) {
  for (const QRect& r : rects) {
    if (place.intersects(r)) return true;
  }
  return false;
}

TEST(ToolDialogPosition, BesideRightLeftBelowAboveInThatOrder) {
  const QSize dialog(300, 200);
  struct Case {
    const char* name;
    QRect window;
    ToolDialogAnchor anchor;
    QPoint expected;
  };
  const Case cases[] = {
      {"room right", {100, 100, 600, 400}, ToolDialogAnchor::Start, {708, 100}},
      {"room right, bottoms lined up", {100, 100, 600, 400}, ToolDialogAnchor::End, {708, 300}},
      {"room right, pushed onto the screen", {100, 900, 600, 100}, ToolDialogAnchor::Start, {708, 824}},
      {"room left only", {600, 100, 600, 400}, ToolDialogAnchor::Start, {292, 100}},
      {"room below only", {0, 100, 1280, 400}, ToolDialogAnchor::Start, {0, 508}},
      {"room below only, right ends lined up", {0, 100, 1280, 400}, ToolDialogAnchor::End, {980, 508}},
      {"room above only", {0, 500, 1280, 400}, ToolDialogAnchor::Start, {0, 292}},
  };
  for (const Case& c : cases) {
    const ToolDialogRoom room = RoomFor(c.window);
    const QPoint at = ToolDialogPosition(dialog, room, c.anchor);
    EXPECT_EQ(at, c.expected) << c.name << ": " << at.x() << "," << at.y();
    EXPECT_FALSE(QRect(at, dialog).intersects(c.window)) << c.name;
  }
}

TEST(ToolDialogPosition, WithNoRoomOnAnySideItCoversNeitherButtonsNorCell) {
  const QSize dialog(600, 350);
  // The window fills the screen; the cell sits at several places of it.
  for (const QRect cell : {QRect(40, 100, 60, 18), QRect(1100, 900, 60, 18), QRect(600, 500, 60, 18)}) {
    const ToolDialogRoom room = RoomFor(kScreen, cell);
    const QRect place(ToolDialogPosition(dialog, room), dialog);
    EXPECT_FALSE(CoversAny(place, room.keepVisible)) << cell.x() << "," << cell.y();
    EXPECT_TRUE(kScreen.contains(place)) << cell.x() << "," << cell.y();
  }
}

TEST(ToolDialogPosition, OtherwiseTheLeastCoveringPlaceOnTheScreen) {
  // As tall as the screen and nearly as wide: only the place right of the
  // cell keeps off it.
  const QSize dialog(1100, 1024);
  const QRect cell(100, 500, 60, 18);
  ToolDialogRoom room{kScreen, kScreen, {cell}, {}};
  QRect place(ToolDialogPosition(dialog, room), dialog);
  EXPECT_FALSE(place.intersects(cell));
  EXPECT_TRUE(kScreen.contains(place));
  // With a button at the other side it must cover one of them: the smaller.
  const QRect button(1200, 16, 75, 25);
  room.keepVisible.push_back(button);
  place = QRect(ToolDialogPosition(dialog, room), dialog);
  EXPECT_TRUE(place.intersects(cell));
  EXPECT_FALSE(place.intersects(button));
  EXPECT_TRUE(kScreen.contains(place));
  // Larger than the screen: its top left corner at the screen's.
  EXPECT_EQ(ToolDialogPosition(QSize(1400, 1100), room), QPoint(0, 0));
}

TEST(ToolDialogPosition, KeepsOffAnotherOpenDialog) {
  const QRect window(100, 100, 600, 400);
  ToolDialogRoom room = RoomFor(window);
  room.others = {QRect(708, 100, 300, 400)};  // another dialog right of the window
  const QRect place(ToolDialogPosition(QSize(300, 200), room), QSize(300, 200));
  EXPECT_FALSE(place.intersects(room.others.front()));
  EXPECT_FALSE(place.intersects(window));
  EXPECT_TRUE(kScreen.contains(place));
}

// The real window, at its stored place and centred on the 1280x1024 screen.
class ToolDialogPlaceTest : public GridFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    if (GetParam()) {
      const QRect screen = window->screen()->availableGeometry();
      QRect frame = window->frameGeometry();
      frame.moveCenter(screen.center());
      window->move(frame.topLeft());
      QApplication::processEvents();
    }
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += i == 5 ? "id,ma,abc\r\n" : "id,MA,abc\r\n";
    Load(lines);
    Browse(1, 5);  // the one bad cell, which Bad values makes current too
  }
  // The main window's buttons and the grid's current cell, on the screen.
  std::vector<QRect> KeepVisible() const {
    std::vector<QRect> rects;
    for (const QPushButton* b : window->findChildren<QPushButton*>()) {
      if (b->window() == window.get()) rects.emplace_back(b->mapToGlobal(QPoint(0, 0)), b->size());
    }
    const QRect cell = grid->CellRect(grid->CurrentCol(), grid->CurrentRow());
    rects.emplace_back(grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    return rects;
  }
  void ExpectClear(const QRect& dialog, const char* what) const {
    const std::vector<QRect> keep = KeepVisible();
    for (size_t i = 0; i < keep.size(); ++i) {
      EXPECT_FALSE(dialog.intersects(keep[i])) << what << " covers " << (i + 1 == keep.size() ? "the cell" : "a button")
                                               << ": dialog " << dialog.x() << "," << dialog.y() << " "
                                               << dialog.width() << "x" << dialog.height();
    }
    EXPECT_TRUE(window->screen()->availableGeometry().contains(dialog))
        << what << ": dialog " << dialog.x() << "," << dialog.y() << " " << dialog.width() << "x" << dialog.height();
  }
};

TEST_P(ToolDialogPlaceTest, FindAndBadValuesOpenOffTheButtonsAndTheCurrentCell) {
  Key(Qt::Key_F, Qt::ControlModifier);
  auto* find = window->findChild<FindReplaceDialog*>();
  ASSERT_TRUE(find != nullptr && find->isVisible());
  ExpectClear(find->frameGeometry(), "Find");
  // With Find still open, Bad values keeps off it too.
  grid->setFocus();
  Key(Qt::Key_F7);
  auto* badValues = window->findChild<BadValuesDialog*>();
  ASSERT_TRUE(badValues != nullptr && badValues->isVisible());
  ASSERT_EQ(std::pair(grid->CurrentCol(), grid->CurrentRow()), std::pair(1, 5));
  ExpectClear(badValues->frameGeometry(), "Bad values");
  EXPECT_FALSE(badValues->frameGeometry().intersects(find->frameGeometry()));
}

TEST_P(ToolDialogPlaceTest, GoToRowOpensOffTheButtonsAndTheCurrentCell) {
  QRect placed;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<GoToRowDialog*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    placed = box->frameGeometry();
    box->reject();
  });
  poll.start();
  Key(Qt::Key_G, Qt::ControlModifier);
  poll.stop();
  ASSERT_FALSE(placed.isNull()) << "no box opened";
  ExpectClear(placed, "Go to row");
}

INSTANTIATE_TEST_SUITE_P(StoredAndCentred, ToolDialogPlaceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Centred" : "Stored"; });

}  // namespace

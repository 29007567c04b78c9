// The window under fonts larger than the design font: every stored position
// and size grows with the font, so each button's caption fits its button.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <memory>

#include "window/fontscale.h"
#include "grid/gridwidget.h"
#include "window/prx448u1.h"

namespace {

// The application's font at a multiple of its own size, for one window's life.
class ScaledAppFont {
 public:
  explicit ScaledAppFont(double factor) : previous_(QApplication::font()) {
    QFont f = previous_;
    f.setPointSizeF(previous_.pointSizeF() * factor);
    QApplication::setFont(f);
  }
  ~ScaledAppFont() { QApplication::setFont(previous_); }

 private:
  QFont previous_;
};

struct Stated {
  const char* name;
  QRect rect;
};
// The window description's controls, in design pixels.
const Stated kControls[] = {
    {"sgData", {16, 80, 691, 263}},          {"buLoad", {16, 16, 75, 25}},
    {"buSaveWithNewName", {96, 16, 136, 25}}, {"buResizeCols", {240, 16, 88, 25}},
    {"buAbout", {336, 16, 75, 25}},           {"buLinkToWebClick", {16, 48, 395, 25}},
    {"buQuit", {635, 16, 75, 25}},
};

QWidget* Control(const QWidget& window, const char* name) {
  return window.findChild<QWidget*>(QString::fromLatin1(name));
}

// Where the style draws a push button's caption.
QRect CaptionArea(const QPushButton& b) {
  QStyleOptionButton option;
  option.initFrom(&b);
  option.text = b.text();
  return b.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &b);
}

class FontScaleTest : public ::testing::TestWithParam<double> {};

TEST_P(FontScaleTest, EveryCaptionFitsItsButton) {
  const ScaledAppFont font(GetParam());
  Tprx448f1 window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const auto buttons = window.findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 6);
  for (const QPushButton* b : buttons) {
    const QFontMetrics metrics(b->font(), b);
    const QRect area = CaptionArea(*b);
    EXPECT_LE(metrics.horizontalAdvance(b->text()), area.width()) << b->objectName().toStdString() << " at "
                                                                  << GetParam();
    EXPECT_LE(metrics.height(), area.height()) << b->objectName().toStdString() << " at " << GetParam();
  }
}

TEST_P(FontScaleTest, StoredGeometryGrowsByTheFontHeightRatio) {
  const ScaledAppFont font(GetParam());
  Tprx448f1 window;
  const double s = FontScale(window);
  if (GetParam() <= 1.0) {
    EXPECT_EQ(s, 1.0);
  } else {
    // The height ratio follows the point size, give or take the font's rounding.
    EXPECT_NEAR(s, GetParam(), 0.05 * GetParam());
  }
  // Scaled edges may round either way, by at most one pixel.
  const auto near = [s](const QRect& got, const QRect& design) {
    return std::abs(got.left() - design.left() * s) <= 1 && std::abs(got.top() - design.top() * s) <= 1 &&
           std::abs(got.right() + 1 - (design.right() + 1) * s) <= 1 &&
           std::abs(got.bottom() + 1 - (design.bottom() + 1) * s) <= 1;
  };
  EXPECT_TRUE(near(QRect(QPoint(229, 150) * s, window.size()), QRect(229, 150, 723, 363)))
      << window.width() << "x" << window.height();
  if (s == 1.0) {
    EXPECT_EQ(window.pos(), QPoint(229, 150));
    EXPECT_EQ(window.size(), QSize(723, 363));
  } else {
    // The scaled position, unless that would reach past the screen.
    const QRect placed(QPoint(qRound(229 * s), qRound(150 * s)), window.size());
    EXPECT_EQ(window.pos(), KeptOnScreen(placed, window.screen()->availableGeometry()).topLeft());
  }
  for (const Stated& c : kControls) {
    QWidget* w = Control(window, c.name);
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_TRUE(near(w->geometry(), c.rect)) << c.name << " at " << GetParam();
    if (s == 1.0) {
      EXPECT_EQ(w->geometry(), c.rect) << c.name;
    }
  }
  // The anchors keep the scaled margins: the grid and Quit follow a wider window.
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QRect grid = Control(window, "sgData")->geometry();
  const QRect quit = Control(window, "buQuit")->geometry();
  const QRect load = Control(window, "buLoad")->geometry();
  window.resize(window.width() + 100, window.height() + 50);
  QCoreApplication::processEvents();
  EXPECT_EQ(Control(window, "sgData")->geometry(), grid.adjusted(0, 0, 100, 50));
  EXPECT_EQ(Control(window, "buQuit")->geometry(), quit.translated(100, 0));
  EXPECT_EQ(Control(window, "buLoad")->geometry(), load);
}

TEST(KeptOnScreen, MovesAWindowBackOntoTheAvailableArea) {
  const struct {
    QRect window, area, expected;
  } cases[] = {
      {{100, 100, 500, 300}, {0, 0, 1280, 1024}, {100, 100, 500, 300}},      // fits: stays
      {{900, 100, 500, 300}, {0, 0, 1280, 1024}, {780, 100, 500, 300}},      // past the right edge
      {{100, 900, 500, 300}, {0, 0, 1280, 1024}, {100, 724, 500, 300}},      // past the bottom edge
      {{344, 225, 1085, 545}, {0, 0, 800, 600}, {0, 55, 1085, 545}},         // wider than the area
      {{2500, 500, 800, 600}, {1280, 30, 1920, 1050}, {2400, 480, 800, 600}}, // a second screen, a panel on top
      {{1500, 40, 800, 600}, {1280, 30, 1920, 1050}, {1500, 40, 800, 600}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeptOnScreen(c.window, c.area), c.expected) << c.window.x() << "," << c.window.y();
}

// Smaller than the design font, the design font itself, and larger ones.
INSTANTIATE_TEST_SUITE_P(Factors, FontScaleTest, ::testing::Values(0.8, 1.0, 1.25, 1.5, 2.0));

}  // namespace

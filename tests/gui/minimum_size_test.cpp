// The window's minimum size: no control overlaps another and the lines under
// the grid stay readable, at the design font and at a larger one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "window/prx448u1.h"
#include "window_support.h"

namespace {

class MinimumSizeTest : public ::testing::TestWithParam<double> {};

TEST_P(MinimumSizeTest, NoControlOverlapsAnotherAtTheSmallestSize) {
  const QFont previous = QApplication::font();
  QFont font = previous;
  font.setPointSizeF(previous.pointSizeF() * GetParam());
  QApplication::setFont(font);
  {
    ScratchDir scratch;
    scratch.Write("TestDataPRX448.txt", "1,ma,Framingham Centre\r\n2,TX,Springfield\r\n");
    Tprx448f1 window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.buLoadClick();
    const QSize stated = window.size();
    EXPECT_LE(window.minimumWidth(), stated.width());
    EXPECT_LE(window.minimumHeight(), stated.height());

    window.resize(1, 1);  // kept at the minimum
    QApplication::processEvents();
    EXPECT_EQ(window.size(), window.minimumSize());
    const QList<QWidget*> controls = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < controls.size(); ++i) {
      for (qsizetype j = i + 1; j < controls.size(); ++j) {
        if (!controls[i]->isVisible() || !controls[j]->isVisible()) continue;
        EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
            << controls[i]->objectName().toStdString() << " and " << controls[j]->objectName().toStdString();
      }
      EXPECT_TRUE(window.rect().contains(controls[i]->geometry())) << controls[i]->objectName().toStdString();
    }
    for (const char* name : {"laBadCells", "laCurrentCell"}) {
      const auto* line = window.findChild<QLabel*>(name);
      ASSERT_NE(line, nullptr);
      EXPECT_GE(line->height(), line->fontMetrics().height()) << name;
    }
    const auto* count = window.findChild<QLabel*>("laBadCells");
    EXPECT_GE(count->width(), count->fontMetrics().horizontalAdvance(count->text()));
  }
  QApplication::setFont(previous);
}

INSTANTIATE_TEST_SUITE_P(Fonts, MinimumSizeTest, ::testing::Values(1.0, 1.5));

}  // namespace

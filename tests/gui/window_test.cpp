// The main window as the user meets it: its look, its anchors and its six
// commands, driven through real clicks on its buttons.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "window/errorreport.h"
#include "grid/gridwidget.h"
#include "window/messagebox.h"
#include "window/prx448u1.h"
#include "window_support.h"

namespace {

using griddata::kClBgBad;
using griddata::kClBgOK;

const char* const kReportTail[] = {"", "Press OK to ignore and risk data corruption.", "Press Cancel to kill the program."};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<Tprx448f1>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override { window.reset(); }

  QPushButton* Button(const char* name) const {
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  GridWidget* Grid() const { return window->findChild<GridWidget*>(QStringLiteral("sgData")); }
  void Click(const char* name) const { QTest::mouseClick(Button(name), Qt::LeftButton); }

  // Clicks a button and answers every box it opens with OK.
  std::vector<SeenBox> ClickAnsweringOk(const char* name) const {
    return WithBoxes([&] { Click(name); }, [](QMessageBox* box) { ClickButton(box, QMessageBox::Ok); });
  }

  std::unique_ptr<Tprx448f1> window;
};

TEST_F(WindowTest, StartsWithItsCaptionTitleAndGrid) {
  EXPECT_EQ(prx448f1, window.get());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("PRX448- Use StringGrid to vett data- ver: 29 Sep 16"));
  EXPECT_EQ(prx448::ApplicationTitle(), QStringLiteral("PRX448"));
  EXPECT_EQ(window->sgData.ColCount(), 3);
  EXPECT_EQ(window->sgData.RowCount(), 10);
  EXPECT_EQ(window->bLengthTestedInWhichCol, 2);
  EXPECT_EQ(window->bLengthLimitInTestedColumn, 10);
  EXPECT_EQ(window->bInListTestedColumn, 1);
}

QStringList capturedWarnings;
void CaptureWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtDebugMsg && type != QtInfoMsg) capturedWarnings << text;
}

TEST(WindowBindings, EveryEventBindingOfTheDescriptionConnects) {
  capturedWarnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(CaptureWarning);
  { Tprx448f1 other; }
  qInstallMessageHandler(previous);
  for (const QString& w : capturedWarnings) EXPECT_FALSE(w.contains("connect")) << w.toStdString();
}

TEST_F(WindowTest, ControlsHaveTheirPlacesAndCaptions) {
  EXPECT_EQ(window->pos(), QPoint(229, 150));
  EXPECT_EQ(window->size(), QSize(723, 363));
  struct Control {
    const char* name;
    QRect rect;
    const char* caption;
  };
  const Control controls[] = {
      {"buLoad", {16, 16, 75, 25}, "buLoad"},
      {"buSaveWithNewName", {96, 16, 136, 25}, "buSaveWithNewName"},
      {"buResizeCols", {240, 16, 88, 25}, "buResizeCols"},
      {"buAbout", {336, 16, 75, 25}, "buAbout"},
      {"buLinkToWebClick", {16, 48, 395, 25}, "Click to copy URL of Wrenfieldnotes  tutorial on this to clipboard"},
      {"buQuit", {635, 16, 75, 25}, "buQuit"},
  };
  for (const Control& c : controls) {
    QPushButton* b = Button(c.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->geometry(), c.rect) << c.name;
    EXPECT_EQ(b->text(), QString::fromUtf8(c.caption)) << c.name;
  }
  ASSERT_NE(Grid(), nullptr);
  EXPECT_EQ(Grid()->geometry(), QRect(16, 80, 691, 263));
}

TEST_F(WindowTest, TabOrderStartsAtQuitThenGridThenButtons) {
  // Follow the focus chain the way Tab does: visible, enabled widgets that
  // take focus by Tab.
  QStringList order;
  QWidget* w = Button("buQuit");
  do {
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == window.get())
      order << w->objectName();
    w = w->nextInFocusChain();
  } while (w != Button("buQuit") && order.size() < 20);
  const QStringList expected = {"buQuit", "sgData", "buLoad", "buSaveWithNewName", "buResizeCols", "buAbout",
                                "buLinkToWebClick"};
  order.removeAll(QString());  // the grid's own inner parts, if any take focus
  EXPECT_EQ(order, expected);
}

TEST_F(WindowTest, AnchorsOnResize) {
  const QRect load = Button("buLoad")->geometry();
  const QRect link = Button("buLinkToWebClick")->geometry();
  const struct {
    QSize size;
  } cases[] = {{{900, 500}}, {{723, 363}}, {{650, 300}}, {{1200, 363}}};
  for (const auto& c : cases) {
    window->resize(c.size);
    QCoreApplication::processEvents();
    const int dx = c.size.width() - 723;
    const int dy = c.size.height() - 363;
    EXPECT_EQ(window->size(), c.size);
    EXPECT_EQ(Grid()->geometry(), QRect(16, 80, 691 + dx, 263 + dy)) << c.size.width() << "x" << c.size.height();
    EXPECT_EQ(Button("buQuit")->geometry(), QRect(635 + dx, 16, 75, 25)) << c.size.width();
    EXPECT_EQ(Button("buLoad")->geometry(), load);
    EXPECT_EQ(Button("buLinkToWebClick")->geometry(), link);
  }
}

TEST_F(WindowTest, AboutBoxShowsTwoLinesAndOneOkButton) {
  const auto boxes = ClickAnsweringOk("buAbout");
  ASSERT_EQ(boxes.size(), 1u);
  const SeenBox& box = boxes[0];
  EXPECT_EQ(box.title, QStringLiteral("PRX448"));
  EXPECT_EQ(box.icon, QMessageBox::NoIcon);
  EXPECT_EQ(box.buttons, std::vector<QMessageBox::StandardButton>{QMessageBox::Ok});
  const QStringList lines = Lines(box);
  ASSERT_EQ(lines.size(), 2) << box.text.toStdString();
  EXPECT_TRUE(lines[0].startsWith("This is one of many applications available from https://"));
  EXPECT_TRUE(lines[0].endsWith(".example/"));
  EXPECT_TRUE(lines[1].startsWith("... a collection of"));
  EXPECT_TRUE(lines[1].endsWith("tutorials."));
}

// What the handlers hand to ShowMessage, before any box turns it into lines.
class MessageRecordingWindow : public Tprx448f1 {
 public:
  void ShowMessage(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

TEST(WindowMessages, AboutMessageIsTwoLinesJoinedByOneLoneCr) {
  MessageRecordingWindow w;
  w.buAboutClick();
  ASSERT_EQ(w.shown.size(), 1u);
  const std::string& about = w.shown[0];
  EXPECT_EQ(std::count(about.begin(), about.end(), '\r'), 1);
  EXPECT_EQ(about.find('\n'), std::string::npos);
  EXPECT_TRUE(about.starts_with("This is one of many applications available from https://"));
  EXPECT_TRUE(about.ends_with("tutorials."));
}

// Each line of a message stays one line on screen: the box is as wide as its
// longest line, up to the screen's width.
TEST_F(WindowTest, MessageBoxesKeepEveryLineOnOneLine) {
  struct Case {
    const char* button;
    int lines;
  };
  ScratchDir dir;
  for (const Case& c : {Case{"buAbout", 2}, Case{"buSaveWithNewName", 1}, Case{"buResizeCols", 1}}) {
    int shownLines = -1;
    bool fits = false;
    const auto boxes = WithBoxes([&] { Click(c.button); },
                                 [&](QMessageBox* box) {
                                   const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                                   ASSERT_NE(label, nullptr);
                                   const QFontMetrics fm(label->font());
                                   const QStringList lines = label->text().split(QLatin1Char('\n'));
                                   fits = box->width() <= box->screen()->availableGeometry().width();
                                   for (const QString& line : lines)
                                     fits = fits && fm.horizontalAdvance(line) <= label->contentsRect().width();
                                   const int textHeight = label->wordWrap() ? label->heightForWidth(label->width())
                                                                            : label->sizeHint().height();
                                   shownLines = (textHeight + fm.lineSpacing() / 2) / fm.lineSpacing();
                                   ClickButton(box, QMessageBox::Ok);
                                 });
    ASSERT_EQ(boxes.size(), 1u) << c.button;
    EXPECT_TRUE(fits) << c.button;
    EXPECT_EQ(shownLines, c.lines) << c.button;
  }
}

TEST_F(WindowTest, AboutBoxAlsoClosesWithEscape) {
  const auto boxes = WithBoxes([&] { Click("buAbout"); }, [](QMessageBox* box) { PressKey(box, Qt::Key_Escape); });
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(WindowTest, ResizeNoticeComesBeforeAnyWidthChanges) {
  window->sgData.SetCells(0, 0, "x");
  window->sgData.SetCells(2, 3, "a rather longer text than fits in 128 pixels, for sure");
  const std::vector<int> before = GridSnapshot(*window).widths;
  std::vector<int> whileOpen;
  const auto boxes = WithBoxes([&] { Click("buResizeCols"); },
                               [&](QMessageBox* box) {
                                 whileOpen = GridSnapshot(*window).widths;
                                 ClickButton(box, QMessageBox::Ok);
                               });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("Currently a work in progress. Not central to application."));
  EXPECT_EQ(boxes[0].title, QStringLiteral("PRX448"));
  EXPECT_EQ(boxes[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(whileOpen, before);
  const std::vector<int> after = GridSnapshot(*window).widths;
  EXPECT_LT(after[0], 128);
  EXPECT_EQ(after[1], 128);
  EXPECT_GT(after[2], 128);
}

TEST_F(WindowTest, LoadWithoutFileReportsAndLeavesTheGridAsItWas) {
  ScratchDir dir;
  window->sgData.SetCells(1, 2, "TX");
  window->SetCellFgBg(1, 2, griddata::kClFgBad, kClBgBad);
  const GridSnapshot before(*window);
  const auto boxes = ClickAnsweringOk("buLoad");
  ASSERT_EQ(boxes.size(), 1u);
  const SeenBox& box = boxes[0];
  EXPECT_EQ(box.title, QStringLiteral("PRX448"));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttons, (std::vector<QMessageBox::StandardButton>{QMessageBox::Ok, QMessageBox::Cancel}));
  EXPECT_EQ(box.defaultButton, QMessageBox::Ok);
  const QStringList lines = Lines(box);
  ASSERT_EQ(lines.size(), 4) << box.text.toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("Unable to open file \"TestDataPRX448.txt\"."));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i + 1], QString::fromUtf8(kReportTail[i]));
  EXPECT_TRUE(GridSnapshot(*window) == before);
  // The program goes on: the next command works.
  EXPECT_EQ(ClickAnsweringOk("buAbout").size(), 1u);
}

TEST_F(WindowTest, LoadStoppedByAWideLineNeitherResizesNorChecks) {
  ScratchDir dir;
  dir.Write("TestDataPRX448.txt", "1,ZZ,x\r\n1,2,3,4,5,6,7,8\r\n");
  window->sgData.SetCells(0, 0, "x");  // auto-size would make column 0 narrower
  const GridSnapshot before(*window);
  const auto boxes = ClickAnsweringOk("buLoad");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Lines(boxes[0])[0], QStringLiteral("Index Out of range Cell[Col=7 Row=1]."));
  const GridSnapshot after(*window);
  EXPECT_EQ(after.widths[0], 128);
  EXPECT_EQ(after.bg, before.bg);  // "ZZ" would fail the list rule, but no check ran
  EXPECT_EQ(window->clBgG[1][0], kClBgOK);
}

TEST_F(WindowTest, LoadFillsSizesAndChecksTheGrid) {
  ScratchDir dir;
  dir.Write("TestDataPRX448.txt", "1, MA ,Boston\r\n2,ZZ,a city name too long\r\n");
  EXPECT_TRUE(ClickAnsweringOk("buLoad").empty());
  EXPECT_EQ(window->sgData.RowCount(), 2);
  EXPECT_EQ(window->sgData.ColCount(), 7);
  EXPECT_EQ(window->sgData.Cells(1, 0), "MA");
  EXPECT_LT(window->sgData.ColWidths(0), 128);
  EXPECT_EQ(window->clBgG[1][0], kClBgOK);
  EXPECT_EQ(window->clBgG[1][1], kClBgBad);
  EXPECT_EQ(window->clBgG[2][0], kClBgOK);
  EXPECT_EQ(window->clBgG[2][1], kClBgBad);
  EXPECT_EQ(window->clBgG[0][1], kClBgOK);
}

TEST_F(WindowTest, SaveWritesTheGridAndConfirms) {
  ScratchDir dir;
  const auto boxes = ClickAnsweringOk("buSaveWithNewName");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("CSV re-saved, to TmpPRX448SavedFile.txt. (If a file of that name existed "
                                          "previously, it was over-written."));
  EXPECT_EQ(boxes[0].title, QStringLiteral("PRX448"));
  EXPECT_EQ(boxes[0].buttons, std::vector<QMessageBox::StandardButton>{QMessageBox::Ok});
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += ",,\r\n";
  EXPECT_EQ(dir.Read("TmpPRX448SavedFile.txt"), expected);
}

TEST_F(WindowTest, LinkButtonReplacesTheClipboardWithTheAddress) {
  auto* old = new QMimeData;
  old->setText("something else");
  old->setImageData(QImage(4, 4, QImage::Format_RGB32));
  QGuiApplication::clipboard()->setMimeData(old);
  EXPECT_TRUE(ClickAnsweringOk("buLinkToWebClick").empty());
  const QMimeData* now = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->text(), QString::fromUtf8(kTutorialAddress));
  EXPECT_FALSE(now->hasImage());
  EXPECT_EQ(now->formats(), QStringList{"text/plain"});
  EXPECT_TRUE(now->text().startsWith("https://"));
  EXPECT_TRUE(now->text().contains(".example/"));
}

TEST_F(WindowTest, QuitClosesTheWindowWithoutAQuestion) {
  window->sgData.SetCells(0, 0, "unsaved");
  EXPECT_TRUE(ClickAnsweringOk("buQuit").empty());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, EditSignalRechecksTheEditedCell) {
  window->sgData.SetCells(1, 4, "TX");
  emit Grid()->setEditText(1, 4, "TX");
  EXPECT_EQ(window->clBgG[1][4], kClBgBad);
  window->sgData.SetCells(1, 4, "NY");
  emit Grid()->setEditText(1, 4, "NY");
  EXPECT_EQ(window->clBgG[1][4], kClBgOK);
  window->sgData.SetCells(0, 4, "TX");
  emit Grid()->setEditText(0, 4, "TX");
  EXPECT_EQ(window->clBgG[0][4], kClBgOK);
}

TEST(ErrorReportText, FullStopAndTail) {
  const std::string tail = "\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.";
  const struct {
    std::string message, first;
  } cases[] = {{"", ""}, {"Unable to open file \"x\"", "Unable to open file \"x\"."}, {"ends.", "ends."},
               {"a.b", "a.b."}, {"..", ".."}};
  for (const auto& c : cases) EXPECT_EQ(prx448::ErrorReportText(c.message), c.first + tail) << c.message;
}

}  // namespace

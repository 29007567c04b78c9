// Long sessions in one process: thousands of rounds of Load, typing into
// cells through the grid's editor, and Save; and a hundred thousand
// keystrokes into one cell of a long row. The heap in use must stay flat once
// the toolkit's caches have warmed up; in the sanitizer build LeakSanitizer
// checks the rest at exit.
#include <cstddef>
#include <string>  // before the test below: glibc's headers define __GLIBC__
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "grid_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (GCC installs no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the program holds on the heap right now (not what the allocator keeps
// in reserve, which would hide a slow leak and show noise).
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
#else
  return 0;  // the tests that need it skip
#endif
}

// Skips a test where the heap cannot be measured.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__GLIBC__)
#define SKIP_WITHOUT_HEAP_MEASURE() GTEST_SKIP() << "the heap is measured through glibc or the sanitizer"
#else
#define SKIP_WITHOUT_HEAP_MEASURE() (void)0
#endif

// 30 lines, so that rows past the colour tables take part; the round number
// changes the first field so that no two rounds load the same bytes.
std::string DataFile(int round) {
  std::string bytes;
  for (int r = 0; r < 30; ++r) {
    bytes += std::to_string(round * 100 + r) + (r % 3 == 0 ? ",MA," : ",TX,") + "city" + std::to_string(r) +
             ",x,y\r\n";
  }
  return bytes;
}

}  // namespace

using Soak = GridFixture;

TEST_F(Soak, LoadEditSaveRoundsKeepTheHeapFlat) {
  SKIP_WITHOUT_HEAP_MEASURE();
  constexpr int kRounds = 2000;
  constexpr int kWarmUp = 200;
  // Flat means within a few hundred bytes here; a leak of 150 bytes a round
  // (a row's texts, a message box, an editor) is well above this.
  constexpr size_t kMargin = 256u << 10;

  auto* load = window->findChild<QPushButton*>("buLoad");
  auto* save = window->findChild<QPushButton*>("buSaveWithNewName");
  size_t warm = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    if (round == kWarmUp) warm = HeapInUse();
    scratch.Write("TestDataPRX448.txt", DataFile(round));
    QTest::mouseClick(load, Qt::LeftButton);
    // The closed message box of the last round took the activation with it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    const int row = 26 + round % 4;

    // A state typed over a bad one, then a city made too long and cut back.
    // Rows past the view: made current as the browsing keys would, scrolled in.
    grid->SetCurrentCell(1, row);
    Type(round % 2 ? "NY" : "CA");
    Key(Qt::Key_Return);
    grid->SetCurrentCell(2, row);
    Key(Qt::Key_Return);
    Key(Qt::Key_End);
    Type("abcde");
    ASSERT_TRUE(IsBad(2, row));
    Key(Qt::Key_Backspace);
    ASSERT_FALSE(IsBad(2, row));
    Key(Qt::Key_Return);
    ASSERT_FALSE(IsBad(1, row));

    const auto boxes = WithBoxes([&] { QTest::mouseClick(save, Qt::LeftButton); },
                                 [](QMessageBox* box) { ClickButton(box, QMessageBox::Ok); });
    ASSERT_EQ(boxes.size(), 1u);
    const std::string saved = scratch.Read("TmpPRX448SavedFile.txt");
    const std::string expected = std::to_string(round * 100 + row) + (round % 2 ? ",NY," : ",CA,") + "city" +
                                 std::to_string(row) + "abcd,x,y,,\r\n";
    ASSERT_NE(saved.find(expected), std::string::npos) << expected;
  }
  const size_t end = HeapInUse();
  RecordProperty("HeapInUseAfterWarmUp", std::to_string(warm));
  RecordProperty("HeapInUseAtEnd", std::to_string(end));
  EXPECT_LT(end, warm + kMargin) << "heap in use grew from " << warm << " to " << end << " bytes over "
                                 << kRounds - kWarmUp << " rounds";
}

// Typing into one cell of a long row, without ever reloading: every keystroke
// writes the cell, and what it costs must not stay behind.
TEST_F(Soak, KeystrokesIntoALongRowKeepTheHeapFlat) {
  SKIP_WITHOUT_HEAP_MEASURE();
  constexpr int kKeystrokes = 100000;
  constexpr size_t kMargin = 4u << 20;
  std::string line = "id0,MA,abc";
  for (int field = 0; field < 4; ++field) line += "," + std::string(15000, static_cast<char>('p' + field));
  ASSERT_GT(line.size(), 60000u);
  Load(line + "\r\n");
  ASSERT_EQ(Cell(6, 0), std::string(15000, 's'));

  grid->SetCurrentCell(2, 0);
  Key(Qt::Key_Return);
  Key(Qt::Key_End);
  ASSERT_TRUE(grid->IsEditing());
  const size_t before = HeapInUse();
  for (int k = 0; k < kKeystrokes / 2; ++k) {
    Type("x");
    Key(Qt::Key_Backspace);
  }
  const size_t after = HeapInUse();
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(2, 0), "abc");
  EXPECT_EQ(Cell(3, 0), std::string(15000, 'p'));
  EXPECT_EQ(Cell(6, 0), std::string(15000, 's'));
  RecordProperty("HeapGrowth", std::to_string(after > before ? after - before : 0));
  EXPECT_LT(after, before + kMargin) << "heap in use grew from " << before << " to " << after << " bytes over "
                                     << kKeystrokes << " keystrokes";
}

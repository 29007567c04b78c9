// A copy or a cut that runs out of memory: the error reaches the error report,
// as every handler's does, instead of unwinding through the toolkit's frames,
// and a cut whose copy failed clears no cell. Each case runs in a child
// process, under a limit on its address space.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <cstdlib>
#include <fstream>
#include <string>

#include "grid/handlerguard.h"
#include "grid_fixture.h"

namespace {

// What the report was handed, in the child.
std::string reported;
int reports = 0;

// Stands for the window's report answered with OK: notes the message and
// lets the program go on.
void NoteReport(const std::string& message) {
  reported = message;
  ++reports;
}

// Bytes of address space the process uses now.
size_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

class ClipboardErrors : public GridFixture {
 protected:
  // 12,000 rows of about 4 KB: a copy of them all needs far more than the
  // 16 MB left to the child.
  void LoadLongRows() {
    const std::string line = "1001,MA,Boston," + std::string(4000, 'x') + ",b,c,d\r\n";
    std::string bytes;
    bytes.reserve(line.size() * kRows);
    for (int i = 0; i < kRows; ++i) bytes += line;
    Load(bytes);
    grid->SelectBlock(QRect(QPoint(0, 0), QPoint(6, kRows - 1)));
  }

  // In the child: presses Ctrl+key with the address space limited, then
  // lifts the limit. Exit codes: 0 as expected, 1 no report, 2 another
  // message, 3 the clipboard changed, 4 a cell changed, 90 no limit.
  [[noreturn]] void PressOutOfMemory(Qt::Key key) {
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const std::string before = Cell(3, kRows - 1);
    prx448::SetHandlerErrorReport(&NoteReport);
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    const rlim_t unlimited = limit.rlim_cur;
    limit.rlim_cur = AddressSpaceInUse() + (16u << 20);
    if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(90);
    Key(key, Qt::ControlModifier);
    limit.rlim_cur = unlimited;
    if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(90);
    if (reports != 1) std::_Exit(1);
    if (reported != "std::bad_alloc") std::_Exit(2);
    if (QGuiApplication::clipboard()->text() != QStringLiteral("before")) std::_Exit(3);
    if (Cell(3, 0) != before || Cell(3, kRows - 1) != before) std::_Exit(4);
    std::_Exit(0);
  }

  static constexpr int kRows = 12'000;
};

TEST_F(ClipboardErrors, ACopyOrCutOutOfMemoryGoesToTheReportAndChangesNothing) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  LoadLongRows();
  const char* codes = "1: no report, 2: another message, 3: clipboard changed, 4: a cell changed, 90: no limit";
  EXPECT_EXIT(PressOutOfMemory(Qt::Key_C), ::testing::ExitedWithCode(0), "") << "copy; " << codes;
  EXPECT_EXIT(PressOutOfMemory(Qt::Key_X), ::testing::ExitedWithCode(0), "") << "cut; " << codes;
  // Control: with the memory there, the same block is copied.
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().size(), static_cast<qsizetype>(kRows) * 4023);
}

}  // namespace

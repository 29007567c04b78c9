// Hostile data files through the real Load button. Each ends with the grid
// loaded, or with one error report and the grid exactly as it was; nothing
// the user had is lost, and the window goes on working.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <QTimer>

#include "griddata/format/file_format.h"
#include "grid_fixture.h"

using namespace griddata;

namespace {

constexpr const char* kDataFile = "TestDataPRX448.txt";
const QString kOpenFailure = QStringLiteral("Unable to open file \"TestDataPRX448.txt\".");

// Bytes of a fixed pseudo-random sequence; every `nulEvery`-th byte a NUL and
// every `commaEvery`-th a comma (0: none added); commas past the
// `maxCommas`-th of a line become semicolons.
std::string RandomBytes(size_t size, uint32_t seed, size_t nulEvery, size_t commaEvery, size_t maxCommas) {
  std::mt19937 gen(seed);
  std::string bytes(size, '\0');
  size_t commas = 0;
  for (size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>(gen() & 0xFF);
    if (nulEvery && i % nulEvery == 0) bytes[i] = '\0';
    if (commaEvery && i % commaEvery == 0) bytes[i] = ',';
    if (bytes[i] == '\r' || bytes[i] == '\n') commas = 0;
    if (bytes[i] == ',' && ++commas > maxCommas) bytes[i] = ';';
  }
  return bytes;
}

// The index of the first line with more fields than a loaded row has columns.
int FirstLineTooLong(const std::string& bytes) {
  int index = 0;
  LineCursor cursor(bytes);
  std::string_view line;
  while (cursor.Next(line)) {
    if (std::count(line.begin(), line.end(), ',') >= 7) return index;
    ++index;
  }
  return -1;
}

}  // namespace

class HostileFiles : public GridFixture {
 protected:
  // A grid the user has worked on: a file loaded, then a cell that its line
  // does not reach typed in through the editor.
  void SetUp() override {
    GridFixture::SetUp();
    Load(kSixLines);
    Browse(5, 0);
    Type("kept");
    Key(Qt::Key_Return);
    ASSERT_EQ(Cell(5, 0), "kept");
  }

  // Clicks Load and answers every message box with OK. A long load shows
  // its progress dialog meanwhile; that is left alone.
  std::vector<SeenBox> ClickLoad() {
    auto* load = window->findChild<QPushButton*>("buLoad");
    std::vector<SeenBox> seen;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      SeenBox s;
      s.text = box->text();
      s.icon = box->icon();
      seen.push_back(s);
      ClickButton(box, QMessageBox::Ok);
    });
    timer.start();
    QTest::mouseClick(load, Qt::LeftButton);
    timer.stop();
    return seen;
  }

  // The load must be refused with one report whose first line is `first`,
  // and leave counts, texts, widths and colours alone.
  void ExpectRefused(const QString& first) {
    const GridSnapshot before(*window);
    const auto boxes = ClickLoad();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(Lines(boxes[0]).value(0), first);
    EXPECT_TRUE(GridSnapshot(*window) == before);
    EXPECT_EQ(Cell(5, 0), "kept");
    ExpectStillWorking();
  }

  // The load must succeed with the same cells as splitting each line into
  // a copy of the grid as it was, the checks must have run over every row,
  // and the grid must paint.
  void ExpectLoaded(const std::string& bytes) {
    Tprx448Core copy;
    copy.sgData.SetColCount(window->sgData.ColCount());
    copy.sgData.SetRowCount(window->sgData.RowCount());
    for (int32_t r = 0; r < window->sgData.RowCount(); ++r) {
      for (int32_t c = 0; c < window->sgData.ColCount(); ++c) {
        if (window->sgData.IsWritten(c, r)) copy.sgData.SetCells(c, r, window->sgData.CellText(c, r));
      }
    }
    const std::vector<std::string_view> lines = SplitIntoLines(bytes);
    copy.sgData.SetRowCount(static_cast<int32_t>(lines.size()));
    copy.sgData.SetColCount(kLoadedColCount);
    for (size_t i = 0; i < lines.size(); ++i)
      copy.StringToSGRow(copy.sgData, std::string(lines[i]), static_cast<int32_t>(i), true);

    EXPECT_TRUE(ClickLoad().empty());
    const StringGrid& g = window->sgData;
    ASSERT_EQ(g.ColCount(), kLoadedColCount);
    if (!lines.empty()) {
      ASSERT_EQ(g.RowCount(), static_cast<int32_t>(lines.size()));
    }
    ASSERT_EQ(g.RowCount(), copy.sgData.RowCount());
    int32_t mismatches = 0;
    for (int32_t r = 0; r < g.RowCount() && mismatches < 5; ++r) {
      for (int32_t c = 0; c < g.ColCount(); ++c) {
        if (g.CellText(c, r) != copy.sgData.CellText(c, r)) {
          ++mismatches;
          ADD_FAILURE() << "cell (" << c << ", " << r << ") differs from the line split";
        }
      }
      const bool lengthOk = g.CellText(2, r).size() <= 10;
      if (window->CellBg(2, r) != (lengthOk ? kClBgOK : kClBgBad)) {
        ++mismatches;
        ADD_FAILURE() << "length check of row " << r;
      }
      const std::string_view state = g.CellText(1, r);
      const bool listed = state == "MA" || state == "CA" || state == "NY";
      if (window->CellBg(1, r) != (listed ? kClBgOK : kClBgBad)) {
        ++mismatches;
        ADD_FAILURE() << "list check of row " << r;
      }
    }
    // The first row paints in its verdicts' colours.
    grid->viewport()->repaint();
    const QImage shot = Shot();
    for (const int32_t c : {1, 2}) {
      const QPoint inside = grid->CellRect(c, 0).topLeft() + QPoint(1, 1);
      if (g.RowCount() == 0 || !shot.rect().contains(inside)) continue;
      const QRgb expected = window->CellBg(c, 0) == kClBgBad ? qRgb(0xFF, 0, 0) : qRgb(0xFF, 0xFF, 0xFF);
      EXPECT_EQ(shot.pixel(inside), expected) << "painted colour of (" << c << ", 0)";
    }
  }

  // Afterwards a good file loads and the grid saves.
  void ExpectStillWorking() {
    scratch.Write(kDataFile, "a,MA,b\r\n");
    EXPECT_TRUE(ClickLoad().empty());
    EXPECT_EQ(Cell(1, 0), "MA");
    auto* save = window->findChild<QPushButton*>("buSaveWithNewName");
    const auto boxes = WithBoxes([&] { QTest::mouseClick(save, Qt::LeftButton); },
                                 [](QMessageBox* box) { ClickButton(box, QMessageBox::Ok); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(scratch.Read("TmpPRX448SavedFile.txt").substr(0, 7), "a,MA,b,");
  }

  std::string DataPath() const { return scratch.Path(kDataFile).toStdString(); }
};

TEST_F(HostileFiles, RandomBytesWithNuls) {
  constexpr size_t kAny = SIZE_MAX;
  struct Case {
    size_t nulEvery, commaEvery, maxCommas;
  } cases[] = {{0, 0, kAny}, {97, 0, kAny}, {0, 0, 6}, {97, 0, 6}, {13, 17, 6}, {31, 5, kAny}};
  uint32_t seed = 448;
  int loaded = 0, refused = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "NUL every " << c.nulEvery << ", comma every " << c.commaEvery
                                    << ", at most " << c.maxCommas << " commas a line");
    const std::string bytes = RandomBytes(1 << 20, seed++, c.nulEvery, c.commaEvery, c.maxCommas);
    scratch.Write(kDataFile, bytes);
    const int tooLong = FirstLineTooLong(bytes);
    if (tooLong >= 0) {
      ++refused;
      ExpectRefused(QString("Index Out of range Cell[Col=7 Row=%1].").arg(tooLong));
    } else {
      ++loaded;
      ExpectLoaded(bytes);
      for (int32_t r = 0; r < window->sgData.RowCount(); ++r)
        for (int32_t col = 0; col < 7; ++col) ASSERT_EQ(Cell(col, r).find('\0'), std::string::npos);
      ExpectStillWorking();
    }
  }
  // Both ways out are taken.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

TEST_F(HostileFiles, InvalidUtf8IsLoadedByteForByte) {
  const std::string bytes =
      "\xff\xfe,\xc3\x28,\xed\xa0\x80\xed\xbf\xbf\r\n"       // lone bytes, a cut pair, surrogates
      "\xc0\xaf,\xf4\x90\x80\x80,\xe2\x82\r\n"               // overlong, past U+10FFFF, cut three-byte
      "\x80\x80\x80\x80,MA,\xf0\x9f\x98\x80\xf0\x9f\x98\r\n"  // lone continuations, a cut four-byte
      "ok,\xfe\xfe\xfe,\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\r\n";
  scratch.Write(kDataFile, bytes);
  ExpectLoaded(bytes);
  EXPECT_EQ(Cell(2, 0), "\xed\xa0\x80\xed\xbf\xbf");
  EXPECT_EQ(Cell(0, 2), "\x80\x80\x80\x80");
  // Lengths are bytes: six two-byte letters are 12 bytes, too long.
  EXPECT_TRUE(IsBad(2, 3));
  EXPECT_FALSE(IsBad(1, 2));
  ExpectStillWorking();
}

TEST_F(HostileFiles, OneLineOf100MB) {
  std::string bytes = "1001,MA,";
  const std::string_view pattern = "The quick brown fox jumps over the lazy dog 0123456789 ";
  bytes.reserve(100u << 20);
  while (bytes.size() < (100u << 20)) bytes.append(pattern);
  bytes.resize(100u << 20);
  scratch.Write(kDataFile, bytes);
  ExpectLoaded(bytes);
  EXPECT_EQ(window->sgData.RowCount(), 1);
  EXPECT_EQ(window->sgData.CellText(2, 0).size(), bytes.size() - 8);
  EXPECT_TRUE(IsBad(2, 0));
  EXPECT_GT(window->sgData.ColWidths(2), 1000);
  ExpectStillWorking();
}

TEST_F(HostileFiles, FiveMillionEmptyLines) {
  const std::string bytes(5'000'000, '\n');
  scratch.Write(kDataFile, bytes);
  ExpectLoaded(bytes);
  EXPECT_EQ(window->sgData.RowCount(), 5'000'000);
  // An empty line writes column 0 only: the rest of the old rows stays.
  EXPECT_EQ(Cell(1, 1), "NY");
  EXPECT_EQ(Cell(5, 0), "kept");
  // The last row can be reached and painted.
  window->activateWindow();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
  grid->viewport()->repaint();
  EXPECT_EQ(grid->CurrentRow(), 4'999'999);
  ExpectStillWorking();
}

TEST_F(HostileFiles, LineOfTenThousandCommas) {
  scratch.Write(kDataFile, "a\r\nb\r\nc\r\n" + std::string(10'000, ',') + "\r\nd\r\n");
  ExpectRefused(QStringLiteral("Index Out of range Cell[Col=7 Row=3]."));
}

TEST_F(HostileFiles, NamesThatAreNotRegularFiles) {
#ifdef _WIN32
  GTEST_SKIP() << "FIFOs and symbolic links are POSIX's; Windows' devices are load_save_windows_test's";
#else
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
  } cases[] = {
      {"a directory", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0755), 0); }},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a dangling symbolic link", [](const std::string& p) { ASSERT_EQ(::symlink("no-such-file", p.c_str()), 0); }},
      {"a symbolic link to itself", [](const std::string& p) { ASSERT_EQ(::symlink(kDataFile, p.c_str()), 0); }},
      {"a loop of two symbolic links",
       [](const std::string& p) {
         ASSERT_EQ(::symlink(kDataFile, (p + ".other").c_str()), 0);
         ASSERT_EQ(::symlink((std::string(kDataFile) + ".other").c_str(), p.c_str()), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = DataPath();
    ::unlink(path.c_str());
    ::rmdir(path.c_str());
    c.make(path);

    // A load blocked on the FIFO is released after a while by opening its
    // other end, so that the test fails instead of hanging.
    std::atomic<bool> done{false};
    std::thread guard([&] {
      for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (done) return;
      const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    const GridSnapshot before(*window);
    const auto boxes = ClickLoad();
    const auto waited = std::chrono::steady_clock::now() - start;
    done = true;
    guard.join();
    EXPECT_LT(waited, std::chrono::seconds(10)) << "the load blocked";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Lines(boxes[0]).value(0), kOpenFailure);
    EXPECT_TRUE(GridSnapshot(*window) == before);
    EXPECT_EQ(Cell(5, 0), "kept");
    ::unlink(path.c_str());
    ::rmdir(path.c_str());
    ::unlink((path + ".other").c_str());
  }
  ExpectStillWorking();
#endif
}

// A file that another program grows and cuts back while it is read: a load
// that saw it change fails with the grid as it was; one that did not saw a
// prefix of the same repeated line, so every row but the last holds that
// line's fields, and every cell holds a prefix of its field.
TEST_F(HostileFiles, FileGrowingAndShrinkingWhileRead) {
#ifdef _WIN32
  GTEST_SKIP() << "the writer cuts and grows the file through POSIX's ftruncate and pwrite";
#else
  const std::string line = "1234,MA,Boston,x,y,z,w\n";
  const std::vector<std::string> fields = {"1234", "MA", "Boston", "x", "y", "z", "w"};
  std::string full;
  for (int i = 0; i < 4; ++i) full += line;
  scratch.Write(kDataFile, full);
  ASSERT_TRUE(ClickLoad().empty());

  std::atomic<bool> stop{false};
  std::atomic<int> truncations{0};
  const std::string path = DataPath();
  std::thread writer([&] {
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0) return;
    std::string block;
    while (block.size() < 64 * 1024) block += line;
    std::mt19937 gen(7);
    while (!stop) {
      if (::ftruncate(fd, 0) != 0) break;
      ++truncations;
      // Grow to a random size in chunks that do not end at line breaks.
      const size_t target = 1 + gen() % (4u << 20);
      size_t off = 0;
      while (off < target && !stop) {
        const size_t n = std::min<size_t>(1 + gen() % 20000, target - off);
        const size_t at = off % line.size();
        std::string chunk = block.substr(at, std::min(n, block.size() - at));
        if (::pwrite(fd, chunk.data(), chunk.size(), static_cast<off_t>(off)) <= 0) break;
        off += chunk.size();
      }
    }
    ::close(fd);
  });

  // At least 40 loads, and on until the writer has gone round more than once,
  // however the two threads happen to be scheduled.
  for (int round = 0; round < 40 || (truncations.load() <= 1 && round < 20000); ++round) {
    SCOPED_TRACE(round);
    const GridSnapshot before(*window);
    const auto boxes = ClickLoad();
    if (!boxes.empty()) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(Lines(boxes[0]).value(0), kOpenFailure.chopped(1));
      EXPECT_EQ(Lines(boxes[0]).value(1), QStringLiteral("It changed while it was being loaded."));
      EXPECT_TRUE(GridSnapshot(*window) == before);
      continue;
    }
    const StringGrid& g = window->sgData;
    ASSERT_EQ(g.ColCount(), 7);
    bool anyText = false;
    for (int32_t r = 0; r < g.RowCount(); ++r) {
      for (int32_t c = 0; c < 7; ++c) {
        const std::string_view text = g.CellText(c, r);
        anyText = anyText || !text.empty();
        ASSERT_EQ(fields[c].substr(0, text.size()), text) << "cell (" << c << ", " << r << ")";
      }
    }
    // An empty read leaves the rows emptied; otherwise all but the last are whole.
    if (anyText) {
      for (int32_t r = 0; r + 1 < g.RowCount(); ++r)
        for (int32_t c = 0; c < 7; ++c) ASSERT_EQ(g.CellText(c, r), fields[c]) << "cell (" << c << ", " << r << ")";
    }
  }
  stop = true;
  writer.join();
  EXPECT_GT(truncations.load(), 1);
  ExpectStillWorking();
#endif
}

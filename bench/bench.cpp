// prx448_bench: times the load, save, edit, paint, find, replace and Bad values paths of
// the program on generated data files of several sizes and prints a table of
// medians, each also as a ratio to reading the same file and counting its
// lines, and the resident memory.
//
//   prx448_bench [--sizes 10000,100000,1000000] [--runs 5] [--data DIR]
//                [--verdict-rows 10000000]
//
// Each size runs in a fresh child process, so that its memory figures are its
// own. Data files missing from DIR are generated there. A last child times
// the bad-cell navigation and the count line on a grid of --verdict-rows
// rows (0: not at all) whose only bad cell is its last one, then the
// bad-rows view on the same grid with every other row bad.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench_window.h"
#include "datagen.h"
#include "griddata/files/file_io.h"
#include "griddata/storage/huge_page_allocator.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// VmRSS or VmHWM of this process, in bytes.
long long StatusBytes(const char* key) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long long kb = -1;
  const size_t keyLen = std::strlen(key);
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, key, keyLen) == 0 && line[keyLen] == ':') kb = std::atoll(line + keyLen + 1);
  }
  std::fclose(f);
  return kb < 0 ? -1 : kb * 1024;
}

// Starts the peak (VmHWM) afresh from the present resident size, so that
// each command's peak can be read on its own.
void ResetPeak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

long long FileSize(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// The yardstick: the file read whole into memory and its lines counted, the
// way a short program would do it.
size_t ReadAndCountLines(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st{};
  ::fstat(fd, &st);
  std::string bytes(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  return static_cast<size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(got), '\n'));
}

// The limit: the same file read into memory advised for huge pages, without
// clearing it first, and its line breaks counted with memchr. What a load
// can cost at the least, before it looks at a single field.
size_t ReadIntoHugePagesAndCountLines(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st{};
  ::fstat(fd, &st);
  const auto size = static_cast<size_t>(st.st_size);
  griddata::HugePageAllocator<char> allocator;
  char* bytes = allocator.allocate(std::max<size_t>(size, 1));
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, bytes + got, size - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  size_t lines = 0;
  for (const char *p = bytes, *end = bytes + got; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr; ++p) {
    ++lines;
  }
  allocator.deallocate(bytes, std::max<size_t>(size, 1));
  return lines;
}

// The disk's own time for what a save writes: a new file of `size` bytes
// written from a buffer of a few MiB and flushed with fsync, the way a short
// program would do it. The file is removed afterwards, untimed by the caller.
bool WriteAndSync(const std::string& path, long long size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::string buffer(size_t{4} << 20, '\0');
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = i % 64 == 63 ? '\n' : static_cast<char>('a' + i % 26);
  bool ok = true;
  for (long long left = size; left > 0 && ok;) {
    const ssize_t n = ::write(fd, buffer.data(), static_cast<size_t>(std::min<long long>(left, static_cast<long long>(buffer.size()))));
    ok = n > 0;
    if (ok) left -= n;
  }
  ok = ::fsync(fd) == 0 && ok;
  return ::close(fd) == 0 && ok;
}

// The machine's load average over the last minute, as /proc/loadavg tells it.
std::string LoadAverage() {
  std::FILE* f = std::fopen("/proc/loadavg", "r");
  char buf[64] = "unknown";
  if (f != nullptr) {
    if (std::fscanf(f, "%63s", buf) != 1) std::snprintf(buf, sizeof buf, "unknown");
    std::fclose(f);
  }
  return buf;
}

// One keystroke and the repaint it asks for; a function of its own so that a
// profiler can be pointed at it (valgrind --toggle-collect=*KeystrokeAndRepaint*).
[[gnu::noinline]] void KeystrokeAndRepaint(BenchWindow& window, bool typeX) {
  if (typeX) window.TypeX();
  else window.Backspace();
  QCoreApplication::processEvents();
}

// The number in a message such as "Changed 1,234 cells.", 0 for none.
long long DigitsOf(const std::string& message) {
  std::string digits;
  for (const char c : message) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits.empty() ? 0 : std::atoll(digits.c_str());
}

// The same with the Bad values dialog open, apart for the profiler
// (valgrind --toggle-collect=*KeystrokeWithBadValuesOpen*).
[[gnu::noinline]] void KeystrokeWithBadValuesOpen(BenchWindow& window, bool typeX) { KeystrokeAndRepaint(window, typeX); }

// Closes any modal box but a progress dialog the moment it shows, so that
// nothing waits for a click nobody gives; one that showed fails the run,
// since it cost the time it stood open and means a command did not run as
// the benchmark meant.
class ModalWatch {
 public:
  ModalWatch() {
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      // The progress of a long command is modal too, and closes itself.
      if (modal == nullptr || qobject_cast<QProgressDialog*>(modal) != nullptr) return;
      QString text = modal->windowTitle();
      for (const QLabel* label : modal->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) text += QStringLiteral(": ") + label->text();
      }
      std::fprintf(stderr, "prx448_bench: a modal box showed: \"%s\"\n", text.toLocal8Bit().constData());
      shown_ = true;
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      else modal->close();
    });
    timer_.start();
  }
  bool Shown() const { return shown_; }

 private:
  QTimer timer_;
  bool shown_ = false;
};

// One child: every measurement for one data file, printed as "key value"
// lines for the parent to gather.
int RunChild(int argc, char** argv, const std::string& path, int runs) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const ModalWatch modalWatch;
  BenchWindow window;
  window.Show();
  app.processEvents();
  const long long rssEmpty = StatusBytes("VmRSS");

  std::map<std::string, std::vector<double>> t;
  auto time = [&](const char* key, const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    const double s = Seconds(Clock::now() - start);
    t[key].push_back(s);
    return s;
  };

  // The commands work on the fixed names in the current directory: a
  // directory of the run's own, its input a link to the data file.
  char workDir[] = "/tmp/prx448-bench-run-XXXXXX";
  if (!::mkdtemp(workDir) || ::chdir(workDir) != 0 || ::symlink(path.c_str(), griddata::kInputFileName) != 0) {
    std::fprintf(stderr, "prx448_bench: cannot prepare a working directory\n");
    return 1;
  }

  long long rssLoaded = -1, peakFirstLoad = -1, peakReload = -1, peakSave = -1;
  size_t lines = 0;
  for (int run = 0; run < runs; ++run) {
    time("baseline", [&] { lines = ReadAndCountLines(path); });
    time("limit", [&] { (void)ReadIntoHugePagesAndCountLines(path); });
    ResetPeak();
    const double s = time("load", [&] { window.Load(); });
    if (run == 0) t["load.first"].push_back(s);
    peakFirstLoad = run == 0 ? StatusBytes("VmHWM") : peakFirstLoad;
    peakReload = run == 0 ? peakReload : std::max(peakReload, StatusBytes("VmHWM"));
    time("load.paint", [&] { app.processEvents(); });
    if (run == 0) rssLoaded = StatusBytes("VmRSS");
  }
  griddata::Tprx448Core& core = window.core();
  // Ctrl+Z after a timed command: the next measurement is only sound on the
  // grid as it was, so an undo that left the bad cells otherwise fails the run.
  auto undoTo = [&](int64_t badBefore, const char* what) {
    window.Undo();
    app.processEvents();
    if (core.Verdicts().BadCount() == badBefore) return true;
    std::fprintf(stderr, "prx448_bench: Ctrl+Z after %s left %lld bad cells, not %lld\n", what,
                 static_cast<long long>(core.Verdicts().BadCount()), static_cast<long long>(badBefore));
    return false;
  };
  if (static_cast<int64_t>(lines) != core.sgData.RowCount()) {
    std::fprintf(stderr, "prx448_bench: %zu lines in the file but %d rows loaded\n", lines, core.sgData.RowCount());
    return 1;
  }
  // The parts of the Load command, one at a time: what reading alone costs,
  // the fill alone, and the passes of the other callers of AutoSizeColumns
  // and the checks. Then the whole command on one thread.
  for (int run = 0; run < runs; ++run) {
    time("load.read", [&] { (void)griddata::ReadWholeFile(griddata::kInputFileName); });
    ResetPeak();
    time("load.file", [&] { core.LoadFileToStringGrid(griddata::kInputFileName); });
    peakReload = std::max(peakReload, StatusBytes("VmHWM"));
    time("load.autosize", [&] { core.sgData.AutoSizeColumns(); });
    time("load.checks", [&] {
      core.CheckDataLength(core.bLengthTestedInWhichCol, core.bLengthLimitInTestedColumn);
      core.CheckDataInList(core.bInListTestedColumn);
    });
    app.processEvents();
  }
  const int threads = core.LoadThreads();
  core.SetLoadThreads(1);
  for (int run = 0; run < runs; ++run) time("load.onethread", [&] { window.Load(); });
  core.SetLoadThreads(threads);
  app.processEvents();

  ResetPeak();
  for (int run = 0; run < runs; ++run) time("save", [&] { window.Save(); });
  peakSave = StatusBytes("VmHWM");
  const long long savedSize = FileSize(griddata::kOutputFileName);
  // The yardstick of the save, in the same run and on the same disk.
  for (int run = 0; run < runs && savedSize > 0; ++run) {
    const char* yardstick = "PRX448WriteYardstick.txt";
    bool written = false;
    time("disk", [&] { written = WriteAndSync(yardstick, savedSize); });
    ::unlink(yardstick);
    if (!written) {
      std::fprintf(stderr, "prx448_bench: cannot write the yardstick file\n");
      return 1;
    }
  }
  ::unlink(griddata::kOutputFileName);
  ::unlink(griddata::kInputFileName);
  ::chdir("/");
  ::rmdir(workDir);
  if (savedSize <= 0) {
    std::fprintf(stderr, "prx448_bench: the save wrote nothing\n");
    return 1;
  }

  // Keystrokes in a cell of column 1: an X typed after its text, then a
  // Backspace, each followed by the repaint it asks for. Each one changes the
  // cell's verdict when the cell held an accepted value.
  const int32_t lastRow = core.sgData.RowCount() - 1;
  for (const int32_t row : {0, lastRow}) {
    window.OpenEditor(1, row);
    app.processEvents();
    const std::string before = core.sgData.Cells(1, row);
    window.TypeX();
    app.processEvents();
    if (core.sgData.Cells(1, row) != before + "X") {
      std::fprintf(stderr, "prx448_bench: typing into the cell editor did not reach cell (1, %d)\n", row);
      return 1;
    }
    window.Backspace();
    app.processEvents();
    const char* key = row == 0 ? "key.first" : "key.last";
    for (int i = 0; i < 10 * runs; ++i) {
      time(key, [&] { KeystrokeAndRepaint(window, true); });
      time(key, [&] { KeystrokeAndRepaint(window, false); });
    }
    window.CloseEditor();
    app.processEvents();
  }

  window.ScrollToEnd();
  app.processEvents();
  for (int i = 0; i < 5 * runs; ++i) time("paint", [&] { window.PaintNow(); });

  // Find Next from the first cell to a text only the last row holds: every
  // cell of the grid read once, without Match case (the slower matching).
  const int32_t lastCol = core.sgData.ColCount() - 1;
  core.sgData.SetCells(lastCol, lastRow, "Needle448");
  window.SetFind("needle448", "", false, false);
  for (int run = 0; run < runs; ++run) {
    window.SetCurrentCell(0, 0);
    app.processEvents();
    time("find.last", [&] {
      window.FindNext();
      app.processEvents();
    });
    if (window.CurrentCol() != lastCol || window.CurrentRow() != lastRow) {
      std::fprintf(stderr, "prx448_bench: Find Next went to (%d, %d)\n", window.CurrentCol(), window.CurrentRow());
      return 1;
    }
  }
  // Ctrl+Shift+L on a rare state (NYC, about one row in a hundred) with
  // every row shown: one read of column 1 for each row, against Find Next's
  // read of every cell above. Then, in that view, Ctrl+Space, an X typed
  // after the state and Alt+Enter: every cell of the column in the rows shown
  // written, checked again and kept as one undo step (few enough rows to
  // stay undoable at any size); undone and every row shown again, untimed.
  int32_t rareRow = 0;
  while (rareRow < lastRow && core.sgData.Cells(1, rareRow) != "NYC") ++rareRow;
  long long narrowedRows = 0;
  for (int run = 0; run < runs; ++run) {
    window.SetCurrentCell(1, rareRow);
    app.processEvents();
    time("narrow.value", [&] {
      window.PressShowRowsLikeCell();
      app.processEvents();
    });
    narrowedRows = window.ViewRowCount();
    if (narrowedRows <= 0 || narrowedRows > core.sgData.RowCount() || window.CurrentRow() != rareRow) {
      std::fprintf(stderr, "prx448_bench: Ctrl+Shift+L shows %lld rows, current row %d\n", narrowedRows,
                   window.CurrentRow());
      return 1;
    }
    window.PressSelectColumn();
    window.OpenEditorHere();
    window.TypeX();
    app.processEvents();
    time("fill.view", [&] {
      window.FillFromEditor();
      app.processEvents();
    });
    window.Undo();
    app.processEvents();
    if (core.sgData.Cells(1, rareRow) != "NYC") {
      std::fprintf(stderr, "prx448_bench: Ctrl+Z after Alt+Enter left \"%s\"\n", core.sgData.Cells(1, rareRow).c_str());
      return 1;
    }
    window.PressShowBadRows();  // Ctrl+Shift+B: every row again
    app.processEvents();
    if (window.ViewRowCount() != core.sgData.RowCount()) {
      std::fprintf(stderr, "prx448_bench: Ctrl+Shift+B left %d rows shown\n", window.ViewRowCount());
      return 1;
    }
  }
  // Replace All of the lower-case state ma with MA, entire cells: the cells
  // written, checked again and kept as one undo step; then undone, untimed.
  window.SetFind("ma", "MA", true, true);
  long long replaced = 0;
  for (int run = 0; run < runs; ++run) {
    const int64_t badBefore = core.Verdicts().BadCount();
    time("replaceall", [&] {
      window.ReplaceAll();
      app.processEvents();
    });
    const std::string message = window.FindMessage();
    if (message.rfind("Replaced ", 0) != 0 && message != "No cell matches.") {
      std::fprintf(stderr, "prx448_bench: Replace All said \"%s\"\n", message.c_str());
      return 1;
    }
    std::string digits;
    for (const char c : message) {
      if (c >= '0' && c <= '9') digits += c;
    }
    replaced = digits.empty() ? 0 : std::atoll(digits.c_str());
    if (!undoTo(badBefore, "Replace All")) return 1;
  }

  std::printf("saved %lld\n", savedSize);
  // The Bad values dialog: F7 to the table counted; a keystroke that
  // changes a verdict while it is open, with the table's update; Change All
  // of the lower-case ma, Change All Suggested, each undone untimed.
  long long dialogChanged = 0;
  long long dialogSuggested = 0;
  for (int run = 0; run < runs; ++run) {
    time("dialog.open", [&] {
      window.OpenBadValues();
      app.processEvents();
    });
    if (window.BadValuesRows() == 0) {
      std::fprintf(stderr, "prx448_bench: the Bad values table is empty\n");
      return 1;
    }
    window.OpenEditor(1, 0);
    app.processEvents();
    for (int i = 0; i < 10; ++i) {
      time("dialog.key", [&] { KeystrokeWithBadValuesOpen(window, true); });
      time("dialog.key", [&] { KeystrokeWithBadValuesOpen(window, false); });
    }
    window.CloseEditor();
    app.processEvents();
    const int64_t badBefore = core.Verdicts().BadCount();
    if (window.SelectBadText(1, "ma")) {
      time("dialog.changeall", [&] {
        window.ChangeAllTo("MA");
        app.processEvents();
      });
      dialogChanged = DigitsOf(window.BadValuesMessage());
      if (!undoTo(badBefore, "Change All")) return 1;
    } else {
      std::fprintf(stderr, "prx448_bench: the Bad values table has no ma in column 1\n");
      return 1;
    }
    time("dialog.suggested", [&] {
      window.ChangeAllSuggested();
      app.processEvents();
    });
    dialogSuggested = DigitsOf(window.BadValuesMessage());
    if (dialogSuggested == 0) {
      std::fprintf(stderr, "prx448_bench: Change All Suggested said \"%s\"\n", window.BadValuesMessage().c_str());
      return 1;
    }
    if (!undoTo(badBefore, "Change All Suggested")) return 1;
    window.CloseBadValues();
    app.processEvents();
  }
  std::printf("dialog.changeall.cells %lld\ndialog.suggested.cells %lld\n", dialogChanged, dialogSuggested);
  if (modalWatch.Shown()) return 1;

  std::printf("lines %zu\nfile %lld\nthreads %d\nrss.empty %lld\nrss.loaded %lld\n", lines, FileSize(path), threads,
              rssEmpty, rssLoaded);
  std::printf("peak.firstload %lld\npeak.reload %lld\npeak.save %lld\n", peakFirstLoad, peakReload, peakSave);
  std::printf("replaceall.cells %lld\n", replaced);
  std::printf("narrow.rows %lld\n", narrowedRows);
  for (const auto& [key, samples] : t) std::printf("%s %.9f\n", key.c_str(), Median(samples));
  return 0;
}

// The verdict child: F8 to the one bad cell at the far end of a big grid,
// and one verdict change with the count line it updates; then the bad-rows
// view with half the rows bad: building it, painting and F8 in it.
int RunVerdictChild(int argc, char** argv, int32_t rows, int runs) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  BenchWindow window;
  window.Show();
  app.processEvents();
  griddata::Tprx448Core& core = window.core();
  core.sgData.SetRowCount(rows);
  core.sgData.SetColCount(griddata::kLoadedColCount);
  // Every cell of the checked columns good, then the last one bad.
  const std::vector<uint8_t> good(static_cast<size_t>(rows), 0);
  core.SetColumnVerdicts(core.bInListTestedColumn, 0, good);
  core.SetColumnVerdicts(core.bLengthTestedInWhichCol, 0, good);
  const int32_t badCol = core.bLengthTestedInWhichCol;
  core.SetCellFgBg(badCol, rows - 1, griddata::kClFgBad, griddata::kClBgBad);
  app.processEvents();

  std::map<std::string, std::vector<double>> t;
  auto time = [&](const char* key, const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    t[key].push_back(Seconds(Clock::now() - start));
  };
  for (int i = 0; i < 10 * runs; ++i) {
    window.SetCurrentCell(0, 0);
    app.processEvents();
    time("f8", [&] { window.PressF8(false); });
    time("f8.paint", [&] { app.processEvents(); });
    if (window.CurrentCol() != badCol || window.CurrentRow() != rows - 1) {
      std::fprintf(stderr, "prx448_bench: F8 went to (%d, %d)\n", window.CurrentCol(), window.CurrentRow());
      return 1;
    }
    griddata::CellPos found;
    time("find", [&] { core.Verdicts().FindBad({0, 0}, true, found); });
  }
  // A verdict change far from the end, with the count line and the marks it
  // updates once the event loop runs.
  const int32_t row = rows / 2;
  for (int i = 0; i < 10 * runs; ++i) {
    const bool bad = i % 2 == 0;
    time("count", [&] {
      core.SetCellFgBg(core.bInListTestedColumn, row, bad ? griddata::kClFgBad : griddata::kClFgOK,
                       bad ? griddata::kClBgBad : griddata::kClBgOK);
      app.processEvents();
    });
  }
  // The count line shows only after a load; this grid had none, so read the count itself.
  if (core.Verdicts().BadCount() != 1) {
    std::fprintf(stderr, "prx448_bench: %lld bad cells counted, not 1\n",
                 static_cast<long long>(core.Verdicts().BadCount()));
    return 1;
  }

  // The bad-rows view over half the rows: every other row's list-checked
  // cell bad (and the last row's length-checked one).
  std::vector<uint8_t> everyOther(static_cast<size_t>(rows), 0);
  for (size_t r = 0; r < everyOther.size(); r += 2) everyOther[r] = 1;
  core.SetColumnVerdicts(core.bInListTestedColumn, 0, everyOther);
  app.processEvents();
  const int32_t badRows = (rows + 1) / 2 + (rows - 1) % 2;
  for (int i = 0; i < runs; ++i) {
    window.SetCurrentCell(0, 0);
    app.processEvents();
    time("view.rows", [&] { (void)core.Verdicts().BadRows(); });
    time("view.on", [&] { window.PressShowBadRows(); });
    time("view.on.paint", [&] { app.processEvents(); });
    if (window.ViewRowCount() != badRows) {
      std::fprintf(stderr, "prx448_bench: the bad-rows view shows %d rows, not %d\n", window.ViewRowCount(), badRows);
      return 1;
    }
    window.ScrollToEnd();
    app.processEvents();
    for (int k = 0; k < 5; ++k) time("view.paint", [&] { window.PaintNow(); });
    time("view.f8", [&] { window.PressF8(false); });
    app.processEvents();
    time("view.off", [&] {
      window.PressShowBadRows();
      app.processEvents();
    });
    if (window.ViewRowCount() != rows) {
      std::fprintf(stderr, "prx448_bench: %d rows shown after the bad-rows view, not %d\n", window.ViewRowCount(), rows);
      return 1;
    }
  }
  std::printf("rows %d\nbadrows %d\n", rows, badRows);
  for (const auto& [key, samples] : t) std::printf("%s %.9f\n", key.c_str(), Median(samples));
  return 0;
}

struct SizeResult {
  long long lines = 0;
  std::map<std::string, double> values;
};

// Runs this program with childArgs in a child process and gathers the
// "key value" lines it prints.
bool RunChildProcess(const char* self, const std::vector<std::string>& childArgs, SizeResult& result) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    std::vector<char*> args{const_cast<char*>(self)};
    for (const std::string& a : childArgs) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(self, args.data());
    std::_Exit(127);
  }
  ::close(pipeFds[1]);
  std::FILE* in = ::fdopen(pipeFds[0], "r");
  char line[512];
  while (in && std::fgets(line, sizeof line, in)) {
    char key[256];
    double value;
    if (std::sscanf(line, "%255s %lf", key, &value) == 2) result.values[key] = value;
  }
  if (in) std::fclose(in);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.lines = static_cast<long long>(result.values["lines"]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RunSize(const char* self, const std::string& path, int runs, SizeResult& result) {
  return RunChildProcess(self, {"--child", path, std::to_string(runs)}, result);
}

std::string Thousands(long long n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

void PrintTable(const std::vector<SizeResult>& results, int runs) {
  std::string header = "| median of " + std::to_string(runs) + " runs";
  std::string rule = "|---";
  for (const SizeResult& r : results) {
    header += " | " + Thousands(r.lines) + " lines";
    rule += "|---:";
  }
  std::printf("%s |\n%s|\n", header.c_str(), rule.c_str());

  auto row = [&](const char* label, const std::function<std::string(const SizeResult&)>& cell) {
    std::printf("| %s", label);
    for (const SizeResult& r : results) std::printf(" | %s", cell(r).c_str());
    std::printf(" |\n");
  };
  auto mb = [](double bytes) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f MB", bytes / 1e6);
    return std::string(buf);
  };
  auto timed = [&](const char* label, const char* key) {
    row(label, [&](const SizeResult& r) {
      const double s = r.values.at(key);
      const double base = r.values.at("baseline");
      char buf[64];
      if (s < 1e-3) std::snprintf(buf, sizeof buf, "%.1f µs (%.2f×)", s * 1e6, s / base);
      else std::snprintf(buf, sizeof buf, "%.1f ms (%.2f×)", s * 1e3, s / base);
      return std::string(buf);
    });
  };

  // A figure against a yardstick instead of the baseline: the read limit,
  // or the disk's time to write and flush what the save writes.
  auto against = [&](const char* label, const char* key, const char* yardstick) {
    row(label, [&](const SizeResult& r) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.2f×", r.values.at(key) / r.values.at(yardstick));
      return std::string(buf);
    });
  };
  auto limited = [&](const char* label, const char* key) { against(label, key, "limit"); };

  row("file size", [&](const SizeResult& r) { return mb(r.values.at("file")); });
  row("threads of the load", [&](const SizeResult& r) { return std::to_string(static_cast<int>(r.values.at("threads"))); });
  timed("baseline: read the file whole, count its lines", "baseline");
  timed("limit: read into huge-page memory uncleared, count the breaks with memchr", "limit");
  timed("**Load command** (buLoadClick)", "load");
  timed("  the first load, into the empty window", "load.first");
  timed("  the same on one thread", "load.onethread");
  timed("  of it: reading the file (ReadWholeFile)", "load.read");
  timed("  LoadFileToStringGrid alone (read + fill)", "load.file");
  timed("  for comparison: AutoSizeColumns pass, grid font", "load.autosize");
  timed("  for comparison: CheckDataLength + CheckDataInList passes", "load.checks");
  timed("first paint after the load", "load.paint");
  limited("  the Load command against the limit", "load");
  timed("**Save command** (buSaveWithNewNameClick)", "save");
  row("  bytes it writes", [&](const SizeResult& r) { return mb(r.values.at("saved")); });
  timed("disk: write and fsync a new file of the save's size", "disk");
  against("  the Save command against the disk", "save", "disk");
  limited("  the Save command against the limit", "save");
  timed("keystroke re-check + repaint, row 0", "key.first");
  timed("keystroke re-check + repaint, last row", "key.last");
  timed("full paint, scrolled to the end", "paint");
  timed("Find Next from the first cell to the last row", "find.last");
  timed("Ctrl+Shift+L, rows like a state, every row shown", "narrow.value");
  row("  rows it shows", [&](const SizeResult& r) { return Thousands(static_cast<long long>(r.values.at("narrow.rows"))); });
  row("  against Find Next to the last row (goal: at most 1×)", [&](const SizeResult& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f×", r.values.at("narrow.value") / r.values.at("find.last"));
    return std::string(buf);
  });
  timed("  then Alt+Enter into column 1 of those rows (written, checked, one undo step)", "fill.view");
  timed("Replace All, ma to MA in entire cells (checked, one undo step)", "replaceall");
  row("  cells it replaced", [&](const SizeResult& r) {
    return Thousands(static_cast<long long>(r.values.at("replaceall.cells")));
  });
  timed("**Bad values dialog**: F7 to the table counted", "dialog.open");
  timed("  keystroke re-check + repaint with the dialog open, row 0", "dialog.key");
  timed("  Change All, ma to MA (checked, one undo step)", "dialog.changeall");
  row("    cells it changed", [&](const SizeResult& r) {
    return Thousands(static_cast<long long>(r.values.at("dialog.changeall.cells")));
  });
  timed("  Change All Suggested", "dialog.suggested");
  row("    cells it changed", [&](const SizeResult& r) {
    return Thousands(static_cast<long long>(r.values.at("dialog.suggested.cells")));
  });
  row("resident memory, empty program", [&](const SizeResult& r) { return mb(r.values.at("rss.empty")); });
  row("resident memory after the load, above empty", [&](const SizeResult& r) {
    const double above = r.values.at("rss.loaded") - r.values.at("rss.empty");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s (%.2f× file)", mb(above).c_str(), above / r.values.at("file"));
    return std::string(buf);
  });
  auto peak = [&](const char* label, const char* key) {
    row(label, [&](const SizeResult& r) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%s (%.2f× file)", mb(r.values.at(key)).c_str(),
                    r.values.at(key) / r.values.at("file"));
      return std::string(buf);
    });
  };
  peak("peak resident: first load, into the empty window", "peak.firstload");
  peak("peak resident: a load over a loaded grid", "peak.reload");
  peak("peak resident: save", "peak.save");
}

std::string Duration(double s) {
  char buf[64];
  if (s < 1e-3) std::snprintf(buf, sizeof buf, "%.1f µs", s * 1e6);
  else std::snprintf(buf, sizeof buf, "%.1f ms", s * 1e3);
  return buf;
}

void PrintVerdictTable(const SizeResult& r, int runs) {
  std::printf("\n| median of %d | %s rows, the only bad cell the last |\n|---|---:|\n", 10 * runs,
              Thousands(static_cast<long long>(r.values.at("rows"))).c_str());
  std::printf("| F8 from the first cell to the bad cell (key to current cell, scrolled) | %s |\n",
              Duration(r.values.at("f8")).c_str());
  std::printf("|   the repaint after it | %s |\n", Duration(r.values.at("f8.paint")).c_str());
  std::printf("|   of it: the search in the verdict store | %s |\n", Duration(r.values.at("find")).c_str());
  std::printf("| one verdict change, count line and marks updated | %s |\n", Duration(r.values.at("count")).c_str());
  std::printf("\n| median of %d | %s rows, %s of them with a bad cell |\n|---|---:|\n", runs,
              Thousands(static_cast<long long>(r.values.at("rows"))).c_str(),
              Thousands(static_cast<long long>(r.values.at("badrows"))).c_str());
  std::printf("| bad-rows view on (Ctrl+Shift+B to the view built) | %s |\n", Duration(r.values.at("view.on")).c_str());
  std::printf("|   the repaint after it | %s |\n", Duration(r.values.at("view.on.paint")).c_str());
  std::printf("|   of it: the rows with a bad cell from the verdict store | %s |\n",
              Duration(r.values.at("view.rows")).c_str());
  std::printf("| full paint in the view, scrolled to the end | %s |\n", Duration(r.values.at("view.paint")).c_str());
  std::printf("| F8 in the view | %s |\n", Duration(r.values.at("view.f8")).c_str());
  std::printf("| bad-rows view off, with its repaint | %s |\n", Duration(r.values.at("view.off")).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
    int childArgc = 1;
    return RunChild(childArgc, argv, argv[2], std::max(1, std::atoi(argv[3])));
  }
  if (argc == 4 && std::strcmp(argv[1], "--verdict-child") == 0) {
    int childArgc = 1;
    return RunVerdictChild(childArgc, argv, std::max(1, std::atoi(argv[2])), std::max(1, std::atoi(argv[3])));
  }

  std::vector<long long> sizes = {10000, 100000, 1000000};
  int runs = 5;
  long long verdictRows = 10000000;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--sizes" && i + 1 < argc) {
      sizes.clear();
      for (const char* p = argv[++i]; *p;) {
        char* end;
        sizes.push_back(std::strtoll(p, &end, 10));
        p = *end == ',' ? end + 1 : end;
        if (end == p && *p) break;
      }
    } else if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--data" && i + 1 < argc) {
      dir = argv[++i];
    } else if (arg == "--verdict-rows" && i + 1 < argc) {
      verdictRows = std::clamp<long long>(std::atoll(argv[++i]), 0, 2000000000);
    } else {
      std::fprintf(stderr, "usage: %s [--sizes N,N,...] [--runs N] [--data DIR] [--verdict-rows N]\n", argv[0]);
      return 2;
    }
  }
  bool ownDir = false;
  if (dir.empty()) {
    char pattern[] = "/tmp/prx448-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    dir = pattern;
    ownDir = true;
  }
  if (char* real = ::realpath(dir.c_str(), nullptr)) {
    dir = real;
    std::free(real);
  } else {
    std::fprintf(stderr, "prx448_bench: no directory %s\n", dir.c_str());
    return 1;
  }

  char self[4096];
  const ssize_t selfLen = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (selfLen <= 0) return 1;
  self[selfLen] = '\0';

  // A figure taken while the machine is busy with other work is not a result.
  std::printf("load average at the start: %s\n", LoadAverage().c_str());
  std::vector<SizeResult> results;
  bool ok = true;
  for (const long long n : sizes) {
    const std::string path = dir + "/data-" + std::to_string(n) + ".txt";
    if (FileSize(path) < 0 && !bench::WriteDataFile(path, n, 448)) {
      std::fprintf(stderr, "prx448_bench: cannot write %s\n", path.c_str());
      ok = false;
      break;
    }
    SizeResult r;
    if (!RunSize(self, path, runs, r)) {
      std::fprintf(stderr, "prx448_bench: the run on %lld lines failed\n", n);
      ok = false;
      break;
    }
    results.push_back(std::move(r));
    if (ownDir) ::unlink(path.c_str());
  }
  if (ownDir) ::rmdir(dir.c_str());
  if (!results.empty()) PrintTable(results, runs);
  if (ok && verdictRows > 0) {
    SizeResult r;
    if (RunChildProcess(self, {"--verdict-child", std::to_string(verdictRows), std::to_string(runs)}, r)) {
      PrintVerdictTable(r, runs);
    } else {
      std::fprintf(stderr, "prx448_bench: the verdict run on %lld rows failed\n", verdictRows);
      ok = false;
    }
  }
  std::printf("load average at the end: %s\n", LoadAverage().c_str());
  return ok ? 0 : 1;
}

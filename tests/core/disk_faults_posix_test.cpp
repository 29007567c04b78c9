// Loading and saving when the disk or the system gets in the way: a read
// error part-way, writes that stop, an fsync that fails, a file system
// without fallocate, a file-size limit, a group the user is not in, links
// that lead nowhere. Nothing the user had may be lost, and no failure may be
// reported as a success. Faults of the disk itself are stood in through the
// table of file_io's system calls.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/fakes.h"
#include "core/grid_snapshot.h"
#include "core/child_process.h"
#include "core/scratch_files.h"
#include "griddata/files/file_io_calls.h"
#include "griddata/prx448_core.h"

using namespace griddata;
using namespace testing_fakes;

namespace {

// Another program acting on the file while the load reads it: `act` runs at
// the start of the first read call (the file layer has measured the file at
// its open) or, with `atEnd`, when the `atEnd`-th reading of the file from
// its start reaches the end (1: the first reading, before its stamp is taken).
struct OtherProgram {
  static inline std::function<void()> act;
  static inline int atEnd = 0;
  static inline int readings = 0;
  static ssize_t Read(int fd, void* buffer, size_t count) {
    if (act && atEnd == 0) Act();
    if (::lseek(fd, 0, SEEK_CUR) == 0) ++readings;
    const ssize_t n = ::read(fd, buffer, count);
    if (n == 0 && act && readings == atEnd) Act();
    return n;
  }
  static void Act() {
    const std::function<void()> once = std::move(act);
    act = nullptr;
    once();
  }
};

// Where the disk of a FailingDisk fails.
struct Faults {
  int64_t readableBytes = -1;  // reads fail with EIO once this many bytes are read; -1: never
  size_t readPiece = 0;        // at most this many bytes a read; 0: as asked
  int readInterruptions = 0;   // the first reads that fail with EINTR
  int64_t writableBytes = -1;  // write and pwrite fail once this many bytes are written; -1: never
  bool writeFailsOnce = false; // the disk takes writes again after that failure
  int writeErrno = EIO;
  int preadErrno = 0;          // every pread fails with it
  int fallocateErrno = 0;      // every fallocate fails with it
  int fsyncFailures = 0;       // the next fsync calls that fail with EIO; -1: all
  int fsyncsBeforeFailures = 0; // fsync calls that succeed before fsyncFailures begin
  int ftruncateFailures = 0;   // the same for ftruncate
};

// A disk that fails where a test says, for as long as the object lives.
class FailingDisk {
 public:
  explicit FailingDisk(const Faults& faults) {
    faults_ = faults;
    ActiveFileIoCalls() = {&Read, &Pread, &Write, &Pwrite, &Fallocate, &Ftruncate, &Fsync};
  }
  FailingDisk(const FailingDisk&) = delete;
  FailingDisk& operator=(const FailingDisk&) = delete;
  ~FailingDisk() { ActiveFileIoCalls() = SystemFileIoCalls(); }

 private:
  static ssize_t Read(int fd, void* buffer, size_t count) {
    if (faults_.readInterruptions > 0) {
      --faults_.readInterruptions;
      errno = EINTR;
      return -1;
    }
    if (faults_.readPiece > 0) count = std::min(count, faults_.readPiece);
    if (faults_.readableBytes == 0) {
      errno = EIO;
      return -1;
    }
    if (faults_.readableBytes > 0) count = std::min(count, static_cast<size_t>(faults_.readableBytes));
    const ssize_t n = ::read(fd, buffer, count);
    if (n > 0 && faults_.readableBytes > 0) faults_.readableBytes -= n;
    return n;
  }
  static ssize_t Pread(int fd, void* buffer, size_t count, off_t offset) {
    if (faults_.preadErrno != 0) {
      errno = faults_.preadErrno;
      return -1;
    }
    return ::pread(fd, buffer, count, offset);
  }
  // How much of a write of `count` bytes the disk takes now; -1 with errno
  // set for none.
  static ssize_t WriteAllowance(size_t count) {
    if (faults_.writableBytes < 0) return static_cast<ssize_t>(count);
    if (faults_.writableBytes == 0) {
      if (faults_.writeFailsOnce) faults_.writableBytes = -1;
      errno = faults_.writeErrno;
      return -1;
    }
    return static_cast<ssize_t>(std::min(count, static_cast<size_t>(faults_.writableBytes)));
  }
  static void Written(ssize_t n) {
    if (n > 0 && faults_.writableBytes > 0) faults_.writableBytes -= n;
  }
  static ssize_t Write(int fd, const void* buffer, size_t count) {
    const ssize_t allowed = WriteAllowance(count);
    if (allowed < 0) return -1;
    const ssize_t n = ::write(fd, buffer, static_cast<size_t>(allowed));
    Written(n);
    return n;
  }
  static ssize_t Pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    const ssize_t allowed = WriteAllowance(count);
    if (allowed < 0) return -1;
    const ssize_t n = ::pwrite(fd, buffer, static_cast<size_t>(allowed), offset);
    Written(n);
    return n;
  }
  static int Fallocate(int fd, int mode, off_t offset, off_t length) {
    if (faults_.fallocateErrno != 0) {
      errno = faults_.fallocateErrno;
      return -1;
    }
    return ::fallocate(fd, mode, offset, length);
  }
  static bool FailsNow(int& failures) {
    if (failures == 0) return false;
    if (failures > 0) --failures;
    errno = EIO;
    return true;
  }
  static int Ftruncate(int fd, off_t length) { return FailsNow(faults_.ftruncateFailures) ? -1 : ::ftruncate(fd, length); }
  static int Fsync(int fd) {
    if (faults_.fsyncsBeforeFailures > 0) {
      --faults_.fsyncsBeforeFailures;
      return ::fsync(fd);
    }
    return FailsNow(faults_.fsyncFailures) ? -1 : ::fsync(fd);
  }

  static inline Faults faults_;
};

constexpr int kChildCannot = 90;  // the child could not set up what the case needs

class DiskFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Made());
    core.InitGridData();
    core.sgData.SetView(&view);
    core.sgData.SetTextMeasure(&measure);
    core.SetMessages(&messages);
  }

  std::string Path(const std::string& name) const { return scratch_.Path(name); }
  const std::string& Dir() const { return scratch_.Dir(); }
  // A grid with texts, edits and verdicts in it, loaded from busy.txt.
  void MakeBusyGrid() {
    ASSERT_TRUE(WriteBytes(Path("busy.txt"), "a,CA,short\r\nb,TX,much too long text\r\nc,NY,x,,,,last\r\nd\r\ne,MA\r\n"));
    core.LoadSizeAndCheck(Path("busy.txt"));
    core.sgData.SetCells(5, 0, "typed");
  }
  // What saving the grid as it is writes.
  std::string SavedText() {
    core.SaveStringGrid(Path("reference.txt"));
    std::string text = ReadBytes(Path("reference.txt"));
    ::unlink(Path("reference.txt").c_str());
    messages.shown.clear();
    return text;
  }
  static std::string Damaged(const std::string& name) {
    return "Stream write error\rThe file \"" + name +
           "\" is damaged: it was overwritten only in part, and its old content could not be put back.";
  }

  ScratchDir scratch_;
  Tprx448Core core;
  RecordingView view;
  ByteWidthMeasure measure{true};
  RecordingMessages messages;
};

std::string Lines(int count, const std::string& stem) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += stem + std::to_string(i) + ",MA,Boston\r\n";
  return bytes;
}

// ---------------------------------------------------------------------------
// Loading

TEST_F(DiskFaults, AReadErrorFailsTheLoadAndLeavesTheGrid) {
  MakeBusyGrid();
  const GridSnapshot before = Snapshot(core);
  const std::string bytes = Lines(1000, "a row of the file number ");
  ASSERT_TRUE(WriteBytes(Path("in.txt"), bytes));
  const std::vector<int64_t> failAfter = {0, 20'000, static_cast<int64_t>(bytes.size())};
  const std::vector<void (Tprx448Core::*)(const std::string&)> loads = {&Tprx448Core::LoadFileToStringGrid,
                                                                          &Tprx448Core::LoadSizeAndCheck};
  // Also where a load reads the file twice: every failure of the first read
  // comes before the grid lets anything go.
  for (const size_t twoReadsFrom : {Tprx448Core::kTwoReadLoadsFrom, size_t{0}}) {
    core.SetTwoReadLoadsFromForTests(twoReadsFrom);
    for (const auto load : loads) {
      for (const int64_t readable : failAfter) {
        SCOPED_TRACE(readable);
        SCOPED_TRACE(twoReadsFrom);
        view.events.clear();
        {
          FailingDisk disk({.readableBytes = readable});
          EXPECT_EQ(ErrorOf([&] { (core.*load)(Path("in.txt")); }), "Unable to open file \"" + Path("in.txt") + "\"");
        }
        EXPECT_EQ(Snapshot(core), before);
        EXPECT_TRUE(view.events.empty());
      }
    }
  }
  core.SetTwoReadLoadsFromForTests(Tprx448Core::kTwoReadLoadsFrom);
  // The same file from a disk that reads again.
  core.LoadSizeAndCheck(Path("in.txt"));
  EXPECT_EQ(core.sgData.RowCount(), 1000);
}

// A load that reads the file twice and fails in the second read, after the
// grid has let its texts go: the grid keeps its counts, its cells are empty,
// and the message says so.
TEST_F(DiskFaults, ASecondReadThatFailsLeavesEmptyCellsAndSaysSo) {
  MakeBusyGrid();
  const int32_t rows = core.sgData.RowCount(), cols = core.sgData.ColCount();
  const std::string bytes = Lines(1000, "a row of the file number ");
  ASSERT_TRUE(WriteBytes(Path("in.txt"), bytes));
  core.SetTwoReadLoadsFromForTests(0);
  const std::string letGo = "\rThe grid's cells are now empty: their old texts had been let go to make room for the file.";
  {
    // The first read takes every byte; the second fails after one.
    FailingDisk disk({.readableBytes = static_cast<int64_t>(bytes.size()) + 1});
    EXPECT_EQ(ErrorOf([&] { core.LoadSizeAndCheck(Path("in.txt")); }), "Unable to open file \"" + Path("in.txt") + "\"" + letGo);
  }
  ASSERT_EQ(core.sgData.RowCount(), rows);
  ASSERT_EQ(core.sgData.ColCount(), cols);
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < cols; ++c) EXPECT_FALSE(core.sgData.IsWritten(c, r)) << c << "," << r;
  }
  // Read twice without a fault, the file loads as when read once.
  core.LoadSizeAndCheck(Path("in.txt"));
  EXPECT_EQ(core.sgData.RowCount(), 1000);
  EXPECT_EQ(core.sgData.Cells(0, 999), "a row of the file number 999");
}

// Another program changing the file while a load reads it: a change of its
// bytes fails the load, and where the first read sees it, the grid stays
// exactly as it was; a change of anything else (its mode, its links) is no
// change of the file.
TEST_F(DiskFaults, AFileChangedWhileItIsReadIsRefused) {
  const std::string bytes = Lines(1000, "a row of the file number ");
  const std::string path = Path("in.txt");
  const auto setTime = [path] {
    const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  };
  struct ChangeCase {
    const char* name;
    std::function<void()> act;
    int atEnd;
    enum { kLoads, kRefused, kRefusedTextsLetGo } outcome;
    bool twoReadsOnly;
  };
  const std::vector<ChangeCase> cases = {
      {"written when the first reading ends", setTime, 1, ChangeCase::kRefused, false},
      {"cut to a third as the reading starts", [path] { ::truncate(path.c_str(), 11'000); }, 0, ChangeCase::kRefused,
       false},
      {"rewritten at the same size as the reading starts",
       [path, setTime] {
         const int fd = ::open(path.c_str(), O_WRONLY);
         (void)!::pwrite(fd, "changed", 7, 5000);
         ::close(fd);
         setTime();  // as the write itself does where the clock has moved on
       },
       0, ChangeCase::kRefused, false},
      {"given another mode", [path] { ::chmod(path.c_str(), 0600); }, 1, ChangeCase::kLoads, false},
      {"given another hard link", [this, path] { ::link(path.c_str(), Path("backup.txt").c_str()); }, 1,
       ChangeCase::kLoads, false},
      {"written when the second reading ends", setTime, 2, ChangeCase::kRefusedTextsLetGo, true},
  };
  const std::string refused = "Unable to open file \"" + path + "\"\rIt changed while it was being loaded.";
  const std::string letGo = "\rThe grid's cells are now empty: their old texts had been let go to make room for the file.";
  for (const size_t twoReadsFrom : {Tprx448Core::kTwoReadLoadsFrom, size_t{0}}) {
    for (const ChangeCase& tc : cases) {
      if (tc.twoReadsOnly && twoReadsFrom != 0) continue;
      SCOPED_TRACE(tc.name);
      SCOPED_TRACE(twoReadsFrom == 0 ? "two reads" : "one read");
      ::unlink(Path("backup.txt").c_str());
      ASSERT_TRUE(WriteBytes(path, bytes));
      core.SetTwoReadLoadsFromForTests(Tprx448Core::kTwoReadLoadsFrom);
      MakeBusyGrid();
      core.SetTwoReadLoadsFromForTests(twoReadsFrom);
      const GridSnapshot before = Snapshot(core);
      view.events.clear();
      OtherProgram::act = tc.act;
      OtherProgram::atEnd = tc.atEnd;
      OtherProgram::readings = 0;
      ActiveFileIoCalls().read = &OtherProgram::Read;
      const std::string error = ErrorOf([&] { core.LoadSizeAndCheck(path); });
      ActiveFileIoCalls() = SystemFileIoCalls();
      EXPECT_FALSE(OtherProgram::act) << "the other program never acted";
      switch (tc.outcome) {
        case ChangeCase::kLoads:
          EXPECT_EQ(error, "(no error)");
          EXPECT_EQ(core.sgData.RowCount(), 1000);
          EXPECT_EQ(core.sgData.Cells(0, 999), "a row of the file number 999");
          break;
        case ChangeCase::kRefused:
          EXPECT_EQ(error, refused);
          EXPECT_EQ(Snapshot(core), before);
          EXPECT_TRUE(view.events.empty());
          break;
        case ChangeCase::kRefusedTextsLetGo:
          EXPECT_EQ(error, refused + letGo);
          EXPECT_EQ(core.sgData.RowCount(), before.rows);
          EXPECT_FALSE(core.sgData.IsWritten(0, 0));
          break;
      }
    }
  }
  core.SetTwoReadLoadsFromForTests(Tprx448Core::kTwoReadLoadsFrom);
}

// A file the kernel itself refuses to read: its first read fails with EIO.
TEST_F(DiskFaults, AnUnreadableFileFailsTheLoad) {
  MakeBusyGrid();
  const GridSnapshot before = Snapshot(core);
  const std::string name = "/proc/self/mem";
  struct stat st{};
  if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) GTEST_SKIP() << "no " << name;
  EXPECT_EQ(ErrorOf([&] { core.LoadFileToStringGrid(name); }), "Unable to open file \"" + name + "\"");
  EXPECT_EQ(Snapshot(core), before);
}

TEST_F(DiskFaults, ShortAndInterruptedReadsLoadTheWholeFile) {
  const std::string bytes = Lines(1000, "row ");
  ASSERT_TRUE(WriteBytes(Path("in.txt"), bytes));
  FailingDisk disk({.readPiece = 7, .readInterruptions = 3});
  core.LoadSizeAndCheck(Path("in.txt"));
  ASSERT_EQ(core.sgData.RowCount(), 1000);
  EXPECT_EQ(core.sgData.Cells(0, 999), "row 999");
}

// ---------------------------------------------------------------------------
// Saving through the new file beside the target

TEST_F(DiskFaults, FailuresOfTheNewFileLeaveTheTargetAsItWas) {
  ASSERT_TRUE(WriteBytes(Path("new.txt"), Lines(200, "new line ")));
  core.LoadFileToStringGrid(Path("new.txt"));
  const std::string old = Lines(50, "previous line ");
  struct BesideCase {
    const char* name;
    Faults faults;
  };
  const std::vector<BesideCase> cases = {
      {"EIO after 100 bytes", {.writableBytes = 100}},
      {"fsync fails", {.fsyncFailures = -1}},
  };
  for (const BesideCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    ASSERT_TRUE(WriteBytes(Path("out.txt"), old));
    {
      FailingDisk disk(tc.faults);
      EXPECT_EQ(ErrorOf([&] { core.SaveStringGrid(Path("out.txt")); }), "Stream write error");
    }
    EXPECT_EQ(ReadBytes(Path("out.txt")), old);
    EXPECT_EQ(Listing(Dir()), (std::vector<std::string>{"new.txt", "out.txt"}));
    EXPECT_TRUE(messages.shown.empty());
  }
}

// The new name is on the disk only once the directory is flushed too: until
// then a power cut can bring the old file back, so the save is not confirmed.
TEST_F(DiskFaults, AFailedFlushOfTheDirectoryIsNotConfirmed) {
  MakeBusyGrid();
  const std::string expected = SavedText();
  for (const bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "over an old file" : "a new file");
    ::unlink(Path("out.txt").c_str());
    if (existed) {
      ASSERT_TRUE(WriteBytes(Path("out.txt"), "old text\r\n"));
    }
    {
      // The new file's own flush succeeds, the directory's fails.
      FailingDisk disk({.fsyncFailures = -1, .fsyncsBeforeFailures = 1});
      EXPECT_EQ(ErrorOf([&] { core.SaveStringGrid(Path("out.txt")); }),
                "Stream write error\rThe file \"" + Path("out.txt") +
                    "\" holds the new text, but the system could not confirm that it is safely on the disk: "
                    "a power cut now may still undo the save.");
    }
    EXPECT_EQ(ReadBytes(Path("out.txt")), expected);
    EXPECT_EQ(Listing(Dir()), (std::vector<std::string>{"busy.txt", "out.txt"}));
    EXPECT_TRUE(messages.shown.empty());
  }
}

// ---------------------------------------------------------------------------
// Saving in place: a target of several hard links is rewritten where it is.

struct FileIdentity {
  ino_t inode = 0;
  nlink_t links = 0;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const std::string& path) {
  struct stat st{};
  ::stat(path.c_str(), &st);
  return {st.st_ino, st.st_nlink, st.st_uid, st.st_gid, st.st_mode & 07777};
}

TEST_F(DiskFaults, AnInPlaceSaveThatFailsPutsTheOldBytesBack) {
  const std::string old = Lines(50, "previous line ");
  struct InPlaceCase {
    const char* name;
    Faults faults;
    bool shorterText;  // the new text is shorter than the old, so the file is cut
    bool damaged;      // the old bytes cannot be put back
  };
  const std::vector<InPlaceCase> cases = {
      {"EIO once after 100 bytes", {.writableBytes = 100, .writeFailsOnce = true}, false, false},
      {"no room once after 100 bytes", {.writableBytes = 100, .writeFailsOnce = true, .writeErrno = ENOSPC}, false, false},
      {"fsync fails once", {.fsyncFailures = 1}, false, false},
      {"the cut fails once", {.ftruncateFailures = 1}, true, false},
      {"EIO from 100 bytes on", {.writableBytes = 100}, false, true},
      {"fsync fails always", {.fsyncFailures = -1}, false, true},
      {"the old bytes cannot be read, EIO after 100 bytes", {.writableBytes = 100, .writeFailsOnce = true, .preadErrno = EIO}, false, true},
      // Nothing of the file was overwritten yet: it is whole, though not kept.
      {"the old bytes cannot be read, EIO at the first byte", {.writableBytes = 0, .writeFailsOnce = true, .preadErrno = EIO}, false, false},
      // Nothing was overwritten and nothing added past the old end: the file
      // is whole, though the disk refuses every cut.
      {"EIO at the first byte of a shorter text, no cut possible", {.writableBytes = 0, .ftruncateFailures = -1}, true, false},
      {"no room to reserve, no cut possible", {.fallocateErrno = ENOSPC, .ftruncateFailures = -1}, false, false},
      {"the old bytes cannot be read, no room to reserve, no cut possible",
       {.preadErrno = EIO, .fallocateErrno = ENOSPC, .ftruncateFailures = -1}, false, false},
  };
  for (const InPlaceCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    ASSERT_TRUE(WriteBytes(Path("new.txt"), tc.shorterText ? "x\r\n" : Lines(200, "new line ")));
    core.LoadFileToStringGrid(Path("new.txt"));
    ::unlink(Path("other-name.txt").c_str());
    ASSERT_TRUE(WriteBytes(Path("out.txt"), old));
    ASSERT_EQ(::link(Path("out.txt").c_str(), Path("other-name.txt").c_str()), 0);
    const FileIdentity before = IdentityOf(Path("out.txt"));
    {
      FailingDisk disk(tc.faults);
      EXPECT_EQ(ErrorOf([&] { core.SaveStringGrid(Path("out.txt")); }),
                tc.damaged ? Damaged(Path("out.txt")) : "Stream write error");
    }
    if (!tc.damaged) {
      EXPECT_EQ(ReadBytes(Path("out.txt")), old);
    }
    EXPECT_EQ(IdentityOf(Path("out.txt")), before);
    EXPECT_TRUE(messages.shown.empty());
  }
}

// ext2, ramfs and others have no fallocate: the room is made another way.
TEST_F(DiskFaults, AnInPlaceSaveWithoutFallocate) {
  MakeBusyGrid();
  const std::string expected = SavedText();
  const std::string old = "old text\r\n";
  for (const bool writeFails : {false, true}) {
    SCOPED_TRACE(writeFails ? "and no room for the new text" : "room enough");
    ::unlink(Path("other-name.txt").c_str());
    ASSERT_TRUE(WriteBytes(Path("out.txt"), old));
    ASSERT_EQ(::link(Path("out.txt").c_str(), Path("other-name.txt").c_str()), 0);
    Faults faults{.fallocateErrno = EOPNOTSUPP};
    if (writeFails) faults = {.writableBytes = 0, .writeErrno = ENOSPC, .fallocateErrno = EOPNOTSUPP};
    {
      FailingDisk disk(faults);
      EXPECT_EQ(ErrorOf([&] { core.SaveStringGrid(Path("out.txt")); }), writeFails ? "Stream write error" : "(no error)");
    }
    EXPECT_EQ(ReadBytes(Path("other-name.txt")), writeFails ? old : expected);
  }
}

// The real thing: ramfs has no fallocate, and a hard link takes the save in
// place.
TEST_F(DiskFaults, AnInPlaceSaveOnRamfs) {
  MakeBusyGrid();
  const std::string expected = SavedText();
  const std::string mountPoint = Path("ram");
  ASSERT_EQ(::mkdir(mountPoint.c_str(), 0755), 0);
  const std::string target = mountPoint + "/out.txt";
  const int code = InChild([&] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("ramfs", mountPoint.c_str(), "ramfs", 0, nullptr) != 0) {
      return kChildCannot;
    }
    if (!WriteBytes(target, std::string(3000, 'o')) || ::link(target.c_str(), (mountPoint + "/link").c_str()) != 0) {
      return kChildCannot;
    }
    try {
      core.SaveStringGrid(target);
    } catch (const GridError&) {
      return 1;
    }
    return ReadBytes(mountPoint + "/link") == expected && messages.shown.size() == 1 ? 0 : 2;
  });
  if (code == kChildCannot) GTEST_SKIP() << "cannot mount ramfs here";
  EXPECT_EQ(code, 0) << "1: refused, 2: wrong bytes or no confirmation";
}

// ---------------------------------------------------------------------------
// A file-size limit (ulimit -f): the write fails with EFBIG where the
// program ignores SIGXFSZ, as it does from its start.

TEST_F(DiskFaults, AFileSizeLimitFailsTheSaveOnEveryPath) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += "a rather long first field " + std::to_string(i) + ",MA,x\r\n";
  ASSERT_TRUE(WriteBytes(Path("in.txt"), bytes));
  core.LoadFileToStringGrid(Path("in.txt"));
  const std::string old = Lines(50, "previous line ");
  for (const bool hardLinked : {false, true}) {
    SCOPED_TRACE(hardLinked ? "in place" : "beside");
    ::unlink(Path("other-name.txt").c_str());
    ASSERT_TRUE(WriteBytes(Path("out.txt"), old));
    if (hardLinked) {
      ASSERT_EQ(::link(Path("out.txt").c_str(), Path("other-name.txt").c_str()), 0);
    }
    const std::vector<std::string> listed = Listing(Dir());
    const int code = InChild([&] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{4096, 4096};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kChildCannot;
      try {
        core.SaveStringGrid(Path("out.txt"));
      } catch (const GridError& e) {
        if (std::string(e.what()) != "Stream write error") return 2;
        return messages.shown.empty() ? 0 : 3;
      }
      return 1;
    });
    EXPECT_EQ(code, 0) << "1: no error, 2: wrong message, 3: confirmed, 90: no limit";
    EXPECT_EQ(ReadBytes(Path("out.txt")), old);
    EXPECT_EQ(Listing(Dir()), listed);
  }
}

// ---------------------------------------------------------------------------
// Owner, group and mode

// A file of the user's own in a group the user is not in: a new file could
// not be given that group, so the file is rewritten where it is.
TEST_F(DiskFaults, TheSaveKeepsAGroupTheUserIsNotIn) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
  MakeBusyGrid();
  const std::string expected = SavedText();
  ASSERT_EQ(::chmod(Dir().c_str(), 0755), 0);
  const std::string dir = Path("shared");
  ASSERT_EQ(::mkdir(dir.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  struct GroupCase {
    gid_t group;
    mode_t mode;
  };
  for (const GroupCase& tc : {GroupCase{1234, 0640}, GroupCase{65534, 0640}, GroupCase{1234, 0604}}) {
    SCOPED_TRACE(std::to_string(tc.group) + " " + std::to_string(tc.mode));
    const std::string target = dir + "/out.txt";
    ASSERT_TRUE(WriteBytes(target, "old text\r\n"));
    ASSERT_EQ(::chown(target.c_str(), 65534, tc.group), 0);
    ASSERT_EQ(::chmod(target.c_str(), tc.mode), 0);
    const FileIdentity before = IdentityOf(target);
    const int code = InChild([&] {
      if (!DropToNobody()) return kChildCannot;
      try {
        core.SaveStringGrid(target);
      } catch (const GridError&) {
        return 1;
      }
      return 0;
    });
    EXPECT_EQ(code, 0) << "1: refused, 90: could not drop privileges";
    EXPECT_EQ(ReadBytes(target), expected);
    FileIdentity after = IdentityOf(target);
    after.inode = before.inode;  // a rename may give it a new inode; nothing else may change
    EXPECT_EQ(after, before);
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"out.txt"});
  }
}

// ---------------------------------------------------------------------------
// Symbolic links as the target

TEST_F(DiskFaults, ALinkIsFollowedWhereItsTargetCanBeMade) {
  ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
  ASSERT_TRUE(WriteBytes(Path("real.txt"), "old"));
  struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link name, what it holds
    std::string written;                                     // the file the save must write
  };
  const std::vector<LinkCase> cases = {
      {"to an existing file", {{"link.txt", "real.txt"}}, "real.txt"},
      {"to a file not there yet", {{"link.txt", "new.txt"}}, "new.txt"},
      {"absolute, not there yet", {{"link.txt", Path("sub/abs.txt")}}, "sub/abs.txt"},
      {"through a second link", {{"link.txt", "second"}, {"second", "sub/chained.txt"}}, "sub/chained.txt"},
      {"relative to its own directory", {{"link.txt", "sub/up"}, {"sub/up", "../up.txt"}}, "up.txt"},
  };
  for (const LinkCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    for (const auto& [link, to] : tc.links) ASSERT_EQ(::symlink(to.c_str(), Path(link).c_str()), 0);
    core.SaveStringGrid(Path("link.txt"));
    EXPECT_EQ(ReadBytes(Path(tc.written)).size(), 40u);
    for (const auto& [link, to] : tc.links) {
      struct stat st{};
      ASSERT_EQ(::lstat(Path(link).c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
      ::unlink(Path(link).c_str());
    }
    EXPECT_EQ(messages.shown.size(), 1u);
    messages.shown.clear();
  }
}

TEST_F(DiskFaults, ALinkThatLeadsNowhereIsRefused) {
  struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;
  };
  const std::vector<LinkCase> cases = {
      {"into a missing directory", {{"link.txt", "nodir/out.txt"}}},
      {"to itself", {{"link.txt", "link.txt"}}},
      {"in a loop of two", {{"link.txt", "other"}, {"other", "link.txt"}}},
      {"through a link into a missing directory", {{"link.txt", "other"}, {"other", "nodir/x/out.txt"}}},
  };
  for (const LinkCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    for (const auto& [link, to] : tc.links) ASSERT_EQ(::symlink(to.c_str(), Path(link).c_str()), 0);
    const std::vector<std::string> listed = Listing(Dir());
    EXPECT_EQ(ErrorOf([&] { core.SaveStringGrid(Path("link.txt")); }),
              "Unable to create file \"" + Path("link.txt") + "\"");
    EXPECT_EQ(Listing(Dir()), listed);
    for (const auto& [link, to] : tc.links) {
      struct stat st{};
      ASSERT_EQ(::lstat(Path(link).c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
      ::unlink(Path(link).c_str());
    }
    EXPECT_TRUE(messages.shown.empty());
  }
}

}  // namespace

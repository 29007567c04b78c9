// Loading and saving real files in a temporary directory, with the failures
// made real: nothing may be lost when a load or a save fails.

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/fakes.h"
#include "core/grid_snapshot.h"
#include "core/scratch_files.h"
#include "griddata/file_format.h"
#include "griddata/grid_error.h"
#include "griddata/prx448_core.h"

using namespace griddata;
using namespace testing_fakes;
using namespace std::string_literals;

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat st{};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

constexpr int kChildDropFailed = 90;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Made());
    core.InitGridData();
    core.sgData.SetView(&view);
    core.SetMessages(&messages);
  }
  std::string Path(const std::string& name) const { return scratch_.Path(name); }
  void Load(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(WriteBytes(Path(name), bytes)) << Path(name);
    core.LoadFileToStringGrid(Path(name));
  }
  // A grid with texts, edits and verdicts in it.
  void MakeBusyGrid() {
    Load("busy.txt", "a,CA,short\r\nb,TX,much too long text\r\nc,NY,x,,,,last\r\nd\r\ne,MA\r\n");
    core.sgData.SetCells(5, 0, "typed");
    core.CheckDataLength(2, 10);
    core.CheckDataInList(1);
    core.SetCellFgBg(0, 4, 0x111111, 0x222222);
  }
  std::string Confirmation(const std::string& name) const {
    return "CSV re-saved, to " + name + ". (If a file of that name existed previously, it was over-written.";
  }

  ScratchDir scratch_;
  const std::string& dir_ = scratch_.Dir();
  Tprx448Core core;
  RecordingView view;
  RecordingMessages messages;
};

}  // namespace

TEST_F(Files, ThreeLinesIntoTheStartingGrid) {
  Load("in.txt", "a1,b1,c1\r\na2,b2,c2\r\na3,b3,c3\r\n");
  ASSERT_EQ(core.sgData.RowCount(), 3);
  ASSERT_EQ(core.sgData.ColCount(), 7);
  for (int32_t r = 0; r < 3; ++r) {
    const std::string n = std::to_string(r + 1);
    EXPECT_EQ(core.sgData.Rows(r), (std::vector<std::string>{"a" + n, "b" + n, "c" + n, "", "", "", ""}));
  }
  EXPECT_TRUE(view.Count(ViewEvent::kAll) > 0);
}

TEST_F(Files, CellsTheFileDoesNotReachKeepTheirText) {
  Load("in.txt", "a,b,c,d,e,f,g\r\nh,i,j\r\n");
  Load("in.txt", "1,2,3\r\n4\r\n");
  EXPECT_EQ(core.sgData.Rows(0), (std::vector<std::string>{"1", "2", "3", "d", "e", "f", "g"}));
  EXPECT_EQ(core.sgData.Rows(1), (std::vector<std::string>{"4", "i", "j", "", "", "", ""}));
  core.sgData.StoreEditorText(5, 0, "typed");
  core.sgData.StoreEditorText(4, 1, "also");
  core.LoadFileToStringGrid(Path("in.txt"));
  EXPECT_EQ(core.sgData.Cells(5, 0), "typed");
  EXPECT_EQ(core.sgData.Cells(4, 1), "also");
  EXPECT_EQ(core.sgData.Cells(0, 1), "4");
}

TEST_F(Files, EmptyFileKeepsTheRowsEmptiesTheCells) {
  MakeBusyGrid();
  Load("empty.txt", "");
  EXPECT_EQ(core.sgData.RowCount(), 5);
  EXPECT_EQ(core.sgData.ColCount(), 7);

  Tprx448Core fresh;
  ASSERT_TRUE(WriteBytes(Path("empty.txt"), "")) << Path("empty.txt");
  fresh.LoadFileToStringGrid(Path("empty.txt"));
  ASSERT_EQ(fresh.sgData.RowCount(), 10);
  ASSERT_EQ(fresh.sgData.ColCount(), 7);
  for (int32_t r = 0; r < 10; ++r)
    for (int32_t c = 0; c < 7; ++c) EXPECT_FALSE(fresh.sgData.IsWritten(c, r));
  for (int32_t r = 0; r < 5; ++r)
    for (int32_t c = 0; c < 7; ++c) EXPECT_EQ(core.sgData.Cells(c, r), "");
}

TEST_F(Files, ThirtyLinesThirtyRows) {
  std::string bytes;
  for (int i = 0; i < 30; ++i) bytes += "row" + std::to_string(i) + ",MA\n";
  Load("in.txt", bytes);
  ASSERT_EQ(core.sgData.RowCount(), 30);
  EXPECT_EQ(core.sgData.Cells(0, 29), "row29");
  core.CheckDataInList(1);
  EXPECT_EQ(core.CellBg(1, 29), kClBgOK);
}

TEST_F(Files, SixCommasLoadSevenCommasFail) {
  Load("six.txt", "x\r\n,,,,,,\r\n");
  EXPECT_EQ(core.sgData.RowCount(), 2);
  const GridSnapshot before = Snapshot(core);
  ASSERT_TRUE(WriteBytes(Path("seven.txt"), "x\r\ny\r\n,,,,,,,\r\n")) << Path("seven.txt");
  EXPECT_EQ(ErrorOf([&] { core.LoadFileToStringGrid(Path("seven.txt")); }), "Index Out of range Cell[Col=7 Row=2]");
  EXPECT_EQ(Snapshot(core), before);
}

TEST_F(Files, TooManyFieldsLeaveTheGridExactlyAsItWas) {
  MakeBusyGrid();
  const GridSnapshot before = Snapshot(core);
  view.events.clear();
  struct BadCase {
    std::string bytes;
    const char* message;
  };
  const std::vector<BadCase> cases = {
      {"a\r\nb\r\nc\r\n1,2,3,4,5,6,7,8,9\r\ne\r\n", "Index Out of range Cell[Col=7 Row=3]"},
      {"1,2,3,4,5,6,7,8", "Index Out of range Cell[Col=7 Row=0]"},
      {"a\n\n\r\n,,,,,,,,,,,,,,,,,,", "Index Out of range Cell[Col=7 Row=3]"},
      {"a\r\nb,c,d,e,f,g,h," + std::string(100, ' '), "Index Out of range Cell[Col=7 Row=1]"},
  };
  for (const BadCase& tc : cases) {
    SCOPED_TRACE(tc.message);
    ASSERT_TRUE(WriteBytes(Path("bad.txt"), tc.bytes)) << Path("bad.txt");
    EXPECT_EQ(ErrorOf([&] { core.LoadFileToStringGrid(Path("bad.txt")); }), tc.message);
    EXPECT_EQ(Snapshot(core), before);
  }
  EXPECT_TRUE(view.events.empty());
}

// The refusal comes before any change of the counts, so the starting grid of
// 3 columns keeps them, though a load would give it 7.
TEST_F(Files, ARefusedLoadKeepsTheCountsOfTheStartingGrid) {
  ASSERT_EQ(core.sgData.ColCount(), 3);
  ASSERT_TRUE(WriteBytes(Path("bad.txt"), "a,MA\r\n1,2,3,4,5,6,7,8\r\n")) << Path("bad.txt");
  EXPECT_EQ(ErrorOf([&] { core.LoadFileToStringGrid(Path("bad.txt")); }), "Index Out of range Cell[Col=7 Row=1]");
  EXPECT_EQ(core.sgData.ColCount(), 3);
  EXPECT_EQ(core.sgData.RowCount(), 10);
  EXPECT_FALSE(core.sgData.IsWritten(0, 0));
}

TEST_F(Files, FilesThatCannotBeOpened) {
  MakeBusyGrid();
  const GridSnapshot before = Snapshot(core);
  ASSERT_EQ(::mkdir(Path("adir").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  for (const std::string& name : std::vector<std::string>{Path("missing.txt"), Path("adir"), Path("fifo"), Path("nodir/x.txt")}) {
    EXPECT_EQ(ErrorOf([&] { core.LoadFileToStringGrid(name); }), "Unable to open file \"" + name + "\"");
    EXPECT_EQ(Snapshot(core), before);
  }
}

TEST_F(Files, FileRemovedBetweenListingAndLoading) {
  MakeBusyGrid();
  const GridSnapshot before = Snapshot(core);
  ASSERT_TRUE(WriteBytes(Path("TestDataPRX448.txt"), "a,b\r\n")) << Path("TestDataPRX448.txt");
  const std::vector<std::string> listed = Listing(dir_);
  ASSERT_NE(std::find(listed.begin(), listed.end(), "TestDataPRX448.txt"), listed.end());
  ASSERT_EQ(::unlink(Path("TestDataPRX448.txt").c_str()), 0);
  EXPECT_EQ(ErrorOf([&] { core.LoadFileToStringGrid(Path("TestDataPRX448.txt")); }),
            "Unable to open file \"" + Path("TestDataPRX448.txt") + "\"");
  EXPECT_EQ(Snapshot(core), before);
}

TEST_F(Files, LoadingNeverChangesAColour) {
  MakeBusyGrid();
  std::vector<TGraphicsColor> before;
  for (int32_t r = 0; r < 5; ++r) before.push_back(core.CellBg(1, r));
  Load("in.txt", "q,MA\r\nq,MA\r\nq,MA\r\nq,MA\r\nq,MA\r\nq,MA\r\n");
  for (int32_t r = 0; r < 5; ++r) EXPECT_EQ(core.CellBg(1, r), before[static_cast<size_t>(r)]) << r;
}

// The bulk load must give the grid exactly what splitting each line with
// trimming into its row would, kept texts and written state included.
TEST_F(Files, LoadAgreesWithSplittingLineByLine) {
  std::mt19937 rng(4242);
  const std::vector<std::string> pieces = {"a", "MA", " ", "\t", ",", ",", "\0"s, "\xC3\xA9", "\"",
                                           std::string(kEndOfLineSentinel), "\xEF\xBB\xBF", "xyz"};
  const char* breaks[] = {"\r\n", "\n", "\r", "\n\r"};
  for (int iteration = 0; iteration < 150; ++iteration) {
    SCOPED_TRACE(iteration);
    Tprx448Core bulk, byLine;
    for (Tprx448Core* c : {&bulk, &byLine}) c->InitGridData();
    // The same history for both: an earlier load, then some edits.
    for (int round = 0; round < 2; ++round) {
      std::string bytes;
      const int lines = static_cast<int>(rng() % 14);
      for (int l = 0; l < lines; ++l) {
        std::string line;
        int commas = 0;
        const int n = static_cast<int>(rng() % 10);
        for (int k = 0; k < n; ++k) {
          std::string p = pieces[rng() % pieces.size()];
          if (p == ",") {
            if (commas == 6) continue;
            ++commas;
          }
          line += p;
        }
        if (rng() % 40 == 0) line += std::string(70000, 'w');  // longer than a compact row
        bytes += line;
        bytes += breaks[rng() % 4];
      }
      ASSERT_TRUE(WriteBytes(Path("in.txt"), bytes)) << Path("in.txt");
      bulk.LoadFileToStringGrid(Path("in.txt"));

      const std::vector<std::string_view> split = SplitIntoLines(bytes);
      byLine.sgData.SetRowCount(static_cast<int32_t>(split.size()));
      byLine.sgData.SetColCount(7);
      for (size_t l = 0; l < split.size(); ++l)
        byLine.StringToSGRow(byLine.sgData, std::string(split[l]), static_cast<int32_t>(l), true);

      ASSERT_EQ(Snapshot(bulk), Snapshot(byLine));
      for (int e = 0; e < 6 && bulk.sgData.RowCount() > 0; ++e) {
        const auto c = static_cast<int32_t>(rng() % 7);
        const auto r = static_cast<int32_t>(rng() % static_cast<uint32_t>(bulk.sgData.RowCount()));
        const std::string text = rng() % 3 == 0 ? "" : "edit" + std::to_string(e);
        bulk.sgData.SetCells(c, r, text);
        byLine.sgData.SetCells(c, r, text);
      }
      ASSERT_EQ(Snapshot(bulk), Snapshot(byLine));
    }
  }
}

// Bytes of address space the process uses now.
size_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

TEST_F(Files, FileTooBigForMemoryLeavesTheGridAsItWas) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#endif
  MakeBusyGrid();
  const GridSnapshot before = Snapshot(core);
  // Empty lines: 40 MB of bytes, which fit in the 64 MB left, and 160 MB of
  // line starts, which do not.
  WriteBytes(Path("lines.txt"), std::string(40'000'000, '\n'));
  {
    std::ofstream sparse(Path("huge.txt"), std::ios::binary);
  }
  ASSERT_EQ(::truncate(Path("huge.txt").c_str(), off_t{1} << 30), 0);  // 1 GiB to read in

  // The file alone, and the Load command's single pass.
  const std::vector<void (Tprx448Core::*)(const std::string&)> loads = {&Tprx448Core::LoadFileToStringGrid,
                                                                          &Tprx448Core::LoadSizeAndCheck};
  for (const auto load : loads) {
    for (const std::string name : {"lines.txt", "huge.txt"}) {
      SCOPED_TRACE(name);
      SCOPED_TRACE(load == loads[0] ? "LoadFileToStringGrid" : "LoadSizeAndCheck");
      const int code = InChild([&] {
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        limit.rlim_cur = AddressSpaceInUse() + (64u << 20);
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return kChildDropFailed;
        try {
          (core.*load)(Path(name));
          return 1;
        } catch (const GridError& e) {
          if (std::string(e.what()) != "Not enough memory to load file \"" + Path(name) + "\"") return 2;
        }
        if (!(Snapshot(core) == before)) return 3;
        // With the memory back, the same grid takes the file.
        limit.rlim_cur = unlimited;
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return kChildDropFailed;
        if (name == "lines.txt") {
          core.LoadFileToStringGrid(Path(name));
          if (core.sgData.RowCount() != 40'000'000 || core.sgData.IsWritten(0, 39'999'999)) return 4;
        }
        return 0;
      });
      EXPECT_EQ(code, 0) << "1: loaded, 2: wrong message, 3: grid changed, 4: no load afterwards, 90: no limit";
    }
  }
}

TEST_F(Files, SaveBeforeAnyLoad) {
  core.SaveStringGrid(Path("out.txt"));
  const std::string bytes = ReadBytes(Path("out.txt"));
  EXPECT_EQ(bytes.size(), 40u);
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += ",,\r\n";
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(messages.shown, std::vector<std::string>{Confirmation(Path("out.txt"))});
}

TEST_F(Files, SaveQuotesAndReplacesTheWholeFile) {
  Load("in.txt", "a,New York,x\r\nb\r\n");
  core.sgData.SetCells(3, 1, "say \"hi\"");
  core.sgData.SetCells(4, 1, " ");
  core.SaveStringGrid(Path("out.txt"));
  EXPECT_EQ(ReadBytes(Path("out.txt")), "a,\"New York\",x,,,,\r\nb,,,\"say \"\"hi\"\"\",\" \",,\r\n");

  Load("in.txt", "z\r\n");
  core.SaveStringGrid(Path("out.txt"));
  // Row 0 keeps the columns the new line does not reach; the old second row is gone.
  EXPECT_EQ(ReadBytes(Path("out.txt")), "z,\"New York\",x,,,,\r\n");
  EXPECT_EQ(messages.shown, (std::vector<std::string>{Confirmation(Path("out.txt")), Confirmation(Path("out.txt"))}));
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"in.txt", "out.txt"}));
}

TEST_F(Files, SaveChangesNoCellAndNoColour) {
  MakeBusyGrid();
  const GridSnapshot before = Snapshot(core);
  view.events.clear();
  core.SaveStringGrid(Path("out.txt"));
  EXPECT_EQ(Snapshot(core), before);
  EXPECT_TRUE(view.events.empty());
}

TEST_F(Files, SaveByRelativeNameAndThroughALink) {
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(dir_.c_str()), 0);
  core.SaveStringGrid(kOutputFileName);
  ASSERT_EQ(::chdir(cwd), 0);
  EXPECT_EQ(ReadBytes(Path(kOutputFileName)).size(), 40u);
  EXPECT_EQ(messages.shown.back(),
            "CSV re-saved, to TmpPRX448SavedFile.txt. (If a file of that name existed previously, it was over-written.");

  ASSERT_TRUE(WriteBytes(Path("real.txt"), "old")) << Path("real.txt");
  ASSERT_EQ(::symlink("real.txt", Path("link.txt").c_str()), 0);
  core.SaveStringGrid(Path("link.txt"));
  struct stat st{};
  ASSERT_EQ(::lstat(Path("link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes(Path("real.txt")).size(), 40u);
}

TEST_F(Files, PermissionsOfSavedFiles) {
  const mode_t oldMask = ::umask(027);
  core.SaveStringGrid(Path("new.txt"));
  EXPECT_EQ(ModeOf(Path("new.txt")), 0640u);
  ::umask(0);
  core.SaveStringGrid(Path("new0.txt"));
  EXPECT_EQ(ModeOf(Path("new0.txt")), 0666u);
  ::umask(oldMask);

  ASSERT_TRUE(WriteBytes(Path("old.txt"), "previous")) << Path("old.txt");
  ASSERT_EQ(::chmod(Path("old.txt").c_str(), 0604), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(Path("old.txt").c_str(), 65534, 65534), 0);
  }
  core.SaveStringGrid(Path("old.txt"));
  EXPECT_EQ(ModeOf(Path("old.txt")), 0604u);
  EXPECT_EQ(ReadBytes(Path("old.txt")).size(), 40u);
  if (::geteuid() == 0) {
    struct stat st{};
    ASSERT_EQ(::stat(Path("old.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
  }
}

TEST_F(Files, DirectoryWhereTheOutputFileShouldBe) {
  ASSERT_EQ(::mkdir(Path("out.txt").c_str(), 0755), 0);
  ASSERT_TRUE(WriteBytes(Path("out.txt/inside"), "keep")) << Path("out.txt/inside");
  EXPECT_EQ(ErrorOf([&] { core.SaveStringGrid(Path("out.txt")); }),
            "Unable to create file \"" + Path("out.txt") + "\"");
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{"out.txt"});
  EXPECT_EQ(ReadBytes(Path("out.txt/inside")), "keep");
}

TEST_F(Files, MissingDirectoryOfTheOutputFile) {
  EXPECT_EQ(ErrorOf([&] { core.SaveStringGrid(Path("nodir/out.txt")); }),
            "Unable to create file \"" + Path("nodir/out.txt") + "\"");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Files, UnprivilegedUserMayNotReplaceTheFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  // A directory the user may not write into, holding an earlier save.
  ASSERT_EQ(::mkdir(Path("locked").c_str(), 0755), 0);
  const std::string locked = Path("locked/out.txt");
  ASSERT_TRUE(WriteBytes(locked, "earlier save\r\n")) << locked;
  ASSERT_EQ(::chmod(Path("locked").c_str(), 0555), 0);
  // A directory the user may write into, holding a file the user may not write.
  ASSERT_EQ(::mkdir(Path("open").c_str(), 0777), 0);
  ASSERT_EQ(::chmod(Path("open").c_str(), 0777), 0);
  const std::string readOnly = Path("open/out.txt");
  ASSERT_TRUE(WriteBytes(readOnly, "read-only save\r\n")) << readOnly;
  ASSERT_EQ(::chmod(readOnly.c_str(), 0644), 0);

  for (const std::string& target : {locked, readOnly, Path("locked/new.txt")}) {
    SCOPED_TRACE(target);
    const int code = InChild([&] {
      if (!DropToNobody()) return kChildDropFailed;
      messages.shown.clear();
      try {
        core.SaveStringGrid(target);
      } catch (const GridError& e) {
        if (std::string(e.what()) != "Unable to create file \"" + target + "\"") return 2;
        return messages.shown.empty() ? 0 : 3;
      }
      return 1;
    });
    EXPECT_EQ(code, 0) << "1: saved anyway, 2: wrong message, 3: confirmed, 90: could not drop privileges";
  }
  EXPECT_EQ(ReadBytes(locked), "earlier save\r\n");
  EXPECT_EQ(ReadBytes(readOnly), "read-only save\r\n");
  EXPECT_EQ(Listing(Path("locked")), std::vector<std::string>{"out.txt"});
  EXPECT_EQ(Listing(Path("open")), std::vector<std::string>{"out.txt"});

  // The same user saving where it may: a new file of its own.
  const std::string mine = Path("open/mine.txt");
  EXPECT_EQ(InChild([&] {
              if (!DropToNobody()) return kChildDropFailed;
              core.SaveStringGrid(mine);
              return 0;
            }),
            0);
  EXPECT_EQ(ReadBytes(mine).size(), 40u);
}

TEST_F(Files, WriteFailingPartWayKeepsTheOldFile) {
  std::string old;
  for (int i = 0; i < 50; ++i) old += "previous line " + std::to_string(i) + "\r\n";
  ASSERT_TRUE(WriteBytes(Path("out.txt"), old)) << Path("out.txt");
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += "a rather long first field " + std::to_string(i) + ",MA,x\r\n";
  Load("in.txt", bytes);

  const int code = InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kChildDropFailed;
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
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"in.txt", "out.txt"}));

  // Without the limit the same save goes through.
  core.SaveStringGrid(Path("out.txt"));
  EXPECT_GT(ReadBytes(Path("out.txt")).size(), 4096u);
}

namespace {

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

// Saves as the unprivileged user; 0 when the save went through and was confirmed.
int SaveAsNobody(Tprx448Core& core, RecordingMessages& messages, const std::string& target) {
  return InChild([&] {
    if (!DropToNobody()) return kChildDropFailed;
    messages.shown.clear();
    try {
      core.SaveStringGrid(target);
    } catch (const GridError&) {
      return 2;
    }
    return messages.shown.size() == 1 ? 0 : 3;
  });
}

}  // namespace

// Where the new file beside the target cannot be made or renamed over it, an
// existing file the user may write is rewritten where it is.
TEST_F(Files, SavesInPlaceWhereTheFileMayBeWrittenButNotReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
  MakeBusyGrid();
  core.SaveStringGrid(Path("reference.txt"));
  const std::string expected = ReadBytes(Path("reference.txt"));
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);

  struct PlaceCase {
    const char* name;
    mode_t dirMode;
    uid_t fileOwner;
    mode_t fileMode;
  };
  const std::vector<PlaceCase> cases = {
      {"root's 0755 directory, the user's own file", 0755, 65534, 0644},
      {"root's 0755 directory, root's file open to all", 0755, 0, 0666},
      {"sticky 1777 directory, root's file open to all", 01777, 0, 0666},
  };
  for (const PlaceCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    const std::string dir = Path(std::string("d") + std::to_string(&tc - cases.data()));
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    const std::string target = dir + "/out.txt";
    WriteBytes(target, std::string(3000, 'o') + "\r\n");  // longer than the new text: it is cut
    ASSERT_EQ(::chown(target.c_str(), tc.fileOwner, tc.fileOwner), 0);
    ASSERT_EQ(::chmod(target.c_str(), tc.fileMode), 0);
    ASSERT_EQ(::chmod(dir.c_str(), tc.dirMode), 0);
    const FileIdentity before = IdentityOf(target);

    EXPECT_EQ(SaveAsNobody(core, messages, target), 0) << "2: refused, 3: not confirmed, 90: could not drop privileges";
    EXPECT_EQ(ReadBytes(target), expected);
    EXPECT_EQ(IdentityOf(target), before);
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"out.txt"});
  }
}

TEST_F(Files, HardLinkedTargetKeepsItsLinks) {
  MakeBusyGrid();
  ASSERT_TRUE(WriteBytes(Path("out.txt"), "old text\r\n")) << Path("out.txt");
  ASSERT_EQ(::link(Path("out.txt").c_str(), Path("other-name.txt").c_str()), 0);
  const FileIdentity before = IdentityOf(Path("out.txt"));
  core.SaveStringGrid(Path("out.txt"));
  const std::string saved = ReadBytes(Path("out.txt"));
  EXPECT_NE(saved.find("b,TX,\"much too long text\",,,,\r\n"), std::string::npos) << saved;
  EXPECT_EQ(ReadBytes(Path("other-name.txt")), saved);
  EXPECT_EQ(IdentityOf(Path("out.txt")), before);
  EXPECT_EQ(messages.shown, std::vector<std::string>{Confirmation(Path("out.txt"))});
}

// A file system with room for the new text in place of the old one, but not
// for both side by side; and one without room for the new text at all.
TEST_F(Files, NearlyFullFileSystemSavesInPlaceOrKeepsTheOldFile) {
  const std::string small = Path("small");
  ASSERT_EQ(::mkdir(small.c_str(), 0755), 0);
  const std::string target = small + "/out.txt";
  const std::string old(40 << 10, 'o');
  struct RoomCase {
    size_t cellBytes;  // in each of the 10 rows
    bool fits;
  };
  for (const RoomCase& tc : {RoomCase{4800, true}, RoomCase{8200, false}}) {
    SCOPED_TRACE(tc.cellBytes);
    const int code = InChild([&] {
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
        return kChildDropFailed;
      }
      if (!WriteBytes(target, old)) return 97;
      for (int32_t r = 0; r < 10; ++r) core.sgData.SetCells(0, r, std::string(tc.cellBytes, 'n'));
      std::string expected;
      for (int32_t r = 0; r < 10; ++r) expected += std::string(tc.cellBytes, 'n') + ",,\r\n";
      messages.shown.clear();
      try {
        core.SaveStringGrid(target);
      } catch (const GridError& e) {
        if (tc.fits) return 2;
        if (std::string(e.what()) != "Stream write error") return 3;
        if (!messages.shown.empty()) return 4;
        return ReadBytes(target) == old && Listing(small) == std::vector<std::string>{"out.txt"} ? 0 : 5;
      }
      if (!tc.fits) return 6;
      if (messages.shown.size() != 1) return 4;
      return ReadBytes(target) == expected && Listing(small) == std::vector<std::string>{"out.txt"} ? 0 : 7;
    });
    if (code == kChildDropFailed) GTEST_SKIP() << "cannot mount a small tmpfs here";
    EXPECT_EQ(code, 0) << "2: refused, 3: wrong message, 4: confirmation wrong, 5: old file changed, "
                          "6: saved without room, 7: wrong bytes";
  }
}

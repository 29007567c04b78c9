// Loading and saving real files on Linux and other POSIX systems: FIFOs,
// symbolic and hard links, owners and modes, resource limits and full file
// systems.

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
#include "core/child_process.h"
#include "core/files_fixture.h"
#include "griddata/format/file_format.h"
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

}  // namespace

TEST_F(Files, AFifoIsNotOpened) {
  MakeBusyGrid();
  const GridSnapshot before = Snapshot(core);
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  EXPECT_EQ(ErrorOf([&] { core.LoadFileToStringGrid(Path("fifo")); }), "Unable to open file \"" + Path("fifo") + "\"");
  EXPECT_EQ(Snapshot(core), before);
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

TEST_F(Files, SaveThroughALink) {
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

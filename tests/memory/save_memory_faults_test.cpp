// Saving when memory runs short: every allocation of a save failed in turn,
// and the address space capped just above what is in use. A save either
// ends saved and confirmed, or fails with "Stream write error" (or, in
// place, for want of memory for the old content's copy, "Not enough memory
// to save safely: ...") with the old file byte for byte and nothing left
// beside it.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/child_process.h"
#include "core/scratch_files.h"
#include "griddata/files/file_io_calls.h"
#include "griddata/grid_error.h"
#include "griddata/interfaces.h"
#include "griddata/prx448_core.h"
#include "memory/failing_allocations.h"

using namespace griddata;
using namespace testing_fakes;

namespace {

// Counts confirmations without allocating, so that the counted allocations
// are the save's own.
class CountingMessages : public IMessages {
 public:
  void ShowMessage(const std::string& text) override { (text == expected ? confirmed : other) += 1; }
  std::string expected;
  int confirmed = 0, other = 0;
};

// A file whose first field is a number, a quoted field, an own text, and one
// row longer than any buffer of a few MiB, with quotes in it.
std::string Rows(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += std::to_string(i) + ",MA,Boston Common\r\n";
  bytes += "wide," + std::string(5 << 20, 'w') + "\"" + std::string(1 << 20, 'q') + "\r\n";
  return bytes;
}

enum class Target { kNew, kReplaced, kInPlace };

const char* NameOf(Target target) {
  switch (target) {
    case Target::kNew: return "a new file";
    case Target::kReplaced: return "an old file replaced";
    case Target::kInPlace: return "an old file of two links, rewritten in place";
  }
  return "";
}

class SaveMemoryFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Made());
    core.InitGridData();
    core.SetMessages(&messages);
    messages.expected = "CSV re-saved, to " + Path("out.txt") +
                        ". (If a file of that name existed previously, it was over-written.";
    ASSERT_TRUE(WriteBytes(Path("in.txt"), Rows(1000)));
    core.LoadFileToStringGrid(Path("in.txt"));
    core.sgData.SetCells(4, 7, "typed, with a comma");
    core.SaveStringGrid(Path("expected.txt"));
    expected_ = ReadBytes(Path("expected.txt"));
    ::unlink(Path("expected.txt").c_str());
    messages.other = 0;
  }

  std::string Path(const std::string& name) const { return scratch_.Path(name); }

  void MakeTarget(Target target) {
    ::unlink(Path("out.txt").c_str());
    ::unlink(Path("other-link.txt").c_str());
    if (target == Target::kNew) return;
    ASSERT_TRUE(WriteBytes(Path("out.txt"), kOld));
    if (target == Target::kInPlace) {
      ASSERT_EQ(::link(Path("out.txt").c_str(), Path("other-link.txt").c_str()), 0);
    }
  }

  // Saves with the allocation numbered `failAt` failed; the error's message,
  // "" for none. Sets `count` to the allocations the save made.
  std::string SaveFailing(int64_t failAt, int64_t& count) {
    const std::string target = Path("out.txt");
    std::string error;
    error.reserve(200);
    bool escaped = false;
    FailingAllocations failing(failAt);
    try {
      core.SaveStringGrid(target);
    } catch (const GridError& e) {
      count = failing.Stop();
      error = e.what();
    } catch (const std::exception& e) {
      count = failing.Stop();
      escaped = true;
      error = e.what();
    } catch (...) {
      escaped = true;
    }
    count = failing.Stop();
    return escaped ? "an exception other than the grid's own: " + error : error;
  }

  // What a save must leave: saved and confirmed once, or the write failure
  // with the target as it was.
  void ExpectSavedOrKept(Target target, const std::string& error) {
    const std::vector<std::string> others = target == Target::kInPlace
                                                ? std::vector<std::string>{"in.txt", "other-link.txt"}
                                                : std::vector<std::string>{"in.txt"};
    std::vector<std::string> listed = others;
    if (error.empty()) {
      EXPECT_EQ(messages.confirmed, 1);
      EXPECT_TRUE(ReadBytes(Path("out.txt")) == expected_) << "the saved file differs";
    } else {
      // In place, the copy of the old content may be what could not be made.
      EXPECT_TRUE(error == "Stream write error" || (target == Target::kInPlace && error == kNoRoomToKeep)) << error;
      EXPECT_EQ(messages.confirmed, 0);
      if (target != Target::kNew) {
        EXPECT_EQ(ReadBytes(Path("out.txt")), kOld);
      }
    }
    if (target != Target::kNew || error.empty()) listed.push_back("out.txt");
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(Listing(scratch_.Dir()), listed);
    if (target == Target::kInPlace) {
      EXPECT_EQ(ReadBytes(Path("other-link.txt")), ReadBytes(Path("out.txt")));
    }
    EXPECT_EQ(messages.other, 0);
    messages.confirmed = 0;
  }

  static inline const std::string kOld = "old,file\r\nof three,lines\r\n\r\n";
  static inline const std::string kNoRoomToKeep = "Not enough memory to save safely: the file is as it was.";
  ScratchDir scratch_;
  Tprx448Core core;
  CountingMessages messages;
  std::string expected_;
};

TEST_F(SaveMemoryFaults, EveryAllocationFailedInTurn) {
  for (const int threads : {1, 2}) {
    core.SetLoadThreads(threads);
    for (const Target target : {Target::kNew, Target::kReplaced, Target::kInPlace}) {
      SCOPED_TRACE(NameOf(target));
      SCOPED_TRACE(threads);
      MakeTarget(target);
      int64_t count = 0;
      ASSERT_EQ(SaveFailing(-1, count), "");
      ExpectSavedOrKept(target, "");
      ASSERT_GT(count, 0);
      for (int64_t failAt = 0; failAt < count; ++failAt) {
        SCOPED_TRACE(failAt);
        MakeTarget(target);
        int64_t made = 0;
        const std::string error = SaveFailing(failAt, made);
        ExpectSavedOrKept(target, error);
        if (HasFailure()) return;
      }
    }
  }
}

// A disk whose first positioned write takes a few bytes and then fails once,
// so that a rewrite in place fails after it has overwritten the file; the
// writes after it (the old content put back) succeed.
class WriteFailsOnceInPlace {
 public:
  WriteFailsOnceInPlace() {
    left_ = 10;
    failed_ = false;
    ActiveFileIoCalls().pwrite = &Pwrite;
  }
  WriteFailsOnceInPlace(const WriteFailsOnceInPlace&) = delete;
  WriteFailsOnceInPlace& operator=(const WriteFailsOnceInPlace&) = delete;
  ~WriteFailsOnceInPlace() { ActiveFileIoCalls() = SystemFileIoCalls(); }

 private:
  static ssize_t Pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    if (!failed_ && left_ == 0) {
      failed_ = true;
      errno = EIO;
      return -1;
    }
    if (!failed_) count = std::min(count, left_);
    const ssize_t n = ::pwrite(fd, buffer, count, offset);
    if (n > 0 && !failed_) left_ -= static_cast<size_t>(n);
    return n;
  }
  static inline size_t left_ = 0;
  static inline bool failed_ = false;
};

// The copy of the old content refused, and then a write failing: the save
// must not go ahead without the copy, or the failed write would leave the
// file damaged with no way back.
TEST_F(SaveMemoryFaults, InPlaceWithTheWriteFailingEveryAllocationFailedInTurn) {
  for (const int threads : {1, 2}) {
    core.SetLoadThreads(threads);
    SCOPED_TRACE(threads);
    MakeTarget(Target::kInPlace);
    int64_t count = 0;
    {
      WriteFailsOnceInPlace disk;
      ASSERT_EQ(SaveFailing(-1, count), "Stream write error");
    }
    ASSERT_EQ(ReadBytes(Path("out.txt")), kOld) << "the old content was not put back";
    bool refused = false;
    for (int64_t failAt = 0; failAt < count; ++failAt) {
      SCOPED_TRACE(failAt);
      MakeTarget(Target::kInPlace);
      int64_t made = 0;
      std::string error;
      {
        WriteFailsOnceInPlace disk;
        error = SaveFailing(failAt, made);
      }
      ASSERT_FALSE(error.empty());
      ExpectSavedOrKept(Target::kInPlace, error);
      refused = refused || error == kNoRoomToKeep;
      if (HasFailure()) return;
    }
    EXPECT_TRUE(refused) << "no failed allocation was the old content's copy";
  }
}

// Bytes of address space the process uses now.
size_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// The address space capped at 1 MiB above what is in use: too little for a
// save's buffers of a few MiB.
TEST_F(SaveMemoryFaults, AnAddressSpaceLimitFailsTheSaveOnEveryPath) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#endif
  ASSERT_TRUE(WriteBytes(Path("small.txt"), std::string(1000, '\n')));
  core.LoadFileToStringGrid(Path("small.txt"));
  ::unlink(Path("small.txt").c_str());
  core.SaveStringGrid(Path("expected.txt"));
  expected_ = ReadBytes(Path("expected.txt"));
  ::unlink(Path("expected.txt").c_str());
  messages.other = 0;
  for (const Target target : {Target::kNew, Target::kReplaced, Target::kInPlace}) {
    SCOPED_TRACE(NameOf(target));
    MakeTarget(target);
    std::string error;
    const int code = InChild([&] {
      rlimit limit{};
      ::getrlimit(RLIMIT_AS, &limit);
      limit.rlim_cur = AddressSpaceInUse() + (1u << 20);
      if (::setrlimit(RLIMIT_AS, &limit) != 0) return 90;
      try {
        core.SaveStringGrid(Path("out.txt"));
      } catch (const GridError& e) {
        const std::string error = e.what();
        if (messages.confirmed != 0) return 2;
        if (error == "Stream write error") return 1;
        return target == Target::kInPlace && error == kNoRoomToKeep ? 5 : 2;
      } catch (...) {
        return 3;
      }
      return messages.confirmed == 1 ? 0 : 4;
    });
    ASSERT_TRUE(code == 0 || code == 1 || code == 5)
        << "2: wrong message, 3: not the grid's error, 4: not confirmed, 90: no limit";
    messages.confirmed = code == 0 ? 1 : 0;  // as the child saw it
    ExpectSavedOrKept(target, code == 0 ? "" : code == 1 ? "Stream write error" : kNoRoomToKeep);
  }
}

}  // namespace

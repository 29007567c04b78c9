// Loading and saving real files on Windows: UTF-8 names and both separators,
// bytes exactly as they are (no text-mode translation), devices, read-only
// and hidden files, hard links, and a disk that fails at a chosen point.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/files_fixture.h"
#include "griddata/files/file_io.h"
#include "griddata/files/file_io_calls.h"
#include "griddata/grid_error.h"
#include "griddata/prx448_core.h"

using namespace griddata;
using namespace testing_fakes;
using namespace std::string_literals;

namespace {

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::wstring Wide(const std::string& utf8) { return PathOf(utf8).wstring(); }

DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesW(Wide(path).c_str()); }

// A disk whose chosen call fails (or, `always`, every call from it on); the
// table is the system's again when the object goes.
class FailingDisk {
 public:
  enum What { kWrite, kFlush, kSetLength, kRead };
  FailingDisk(What what, int failingCall, bool always = false) {
    what_ = what;
    failingCall_ = failingCall;
    always_ = always;
    calls_ = 0;
    FileIoCalls& active = ActiveFileIoCalls();
    active = SystemFileIoCalls();
    if (what == kWrite) active.write = &Write;
    if (what == kFlush) active.flush = &Flush;
    if (what == kSetLength) active.setLength = &SetLength;
    if (what == kRead) active.read = &Read;
  }
  FailingDisk(const FailingDisk&) = delete;
  FailingDisk& operator=(const FailingDisk&) = delete;
  ~FailingDisk() { ActiveFileIoCalls() = SystemFileIoCalls(); }

 private:
  // Unless `always`, only the chosen call fails: what the file layer does
  // afterwards to put things right goes through.
  static bool Fails() {
    ++calls_;
    if (always_ ? calls_ < failingCall_ : calls_ != failingCall_) return false;
    ::SetLastError(ERROR_WRITE_FAULT);
    return true;
  }
  // A write that fails takes half of what it was given first, as a disk
  // failing part-way does.
  static bool Write(void* file, const void* buffer, uint32_t count, uint32_t* done) {
    if (Fails()) {
      SystemFileIoCalls().write(file, buffer, count / 2, done);
      *done = 0;
      ::SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    return SystemFileIoCalls().write(file, buffer, count, done);
  }
  static bool Flush(void* file) { return !Fails() && SystemFileIoCalls().flush(file); }
  static bool SetLength(void* file, int64_t length) { return !Fails() && SystemFileIoCalls().setLength(file, length); }
  static bool Read(void* file, void* buffer, uint32_t count, uint32_t* done) {
    if (Fails()) return false;
    return SystemFileIoCalls().read(file, buffer, count < 3 ? count : 3, done);  // short reads until then
  }

  static inline What what_;
  static inline int failingCall_;
  static inline bool always_;
  static inline int calls_;
};

}  // namespace

TEST_F(Files, BytesGoToAndFromTheFileUntranslated) {
  // Lone LF and lone CR breaks, and the byte that ends a text-mode read (^Z),
  // which as a control byte is saved quoted.
  Load("in.txt", "a,MA,x\x1Ay\nb,CA\rc\r\n");
  ASSERT_EQ(core.sgData.RowCount(), 3);
  EXPECT_EQ(core.sgData.Cells(2, 0), "x\x1Ay");
  EXPECT_EQ(core.sgData.Cells(0, 2), "c");
  core.SaveStringGrid(Path("out.txt"));
  EXPECT_EQ(ReadBytes(Path("out.txt")), "a,MA,\"x\x1Ay\",,,,\r\nb,CA,,,,,\r\nc,,,,,,\r\n");
}

TEST_F(Files, UnicodeNamesAndBothSeparators) {
  const std::string folder = "donn\xC3\xA9" "es \xE6\x97\xA5\xE6\x9C\xAC";  // "données 日本"
  ASSERT_TRUE(std::filesystem::create_directory(PathOf(Path(folder))));
  const std::string input = Path(folder) + "\\entr\xC3\xA9" "e.txt";
  {
    std::ofstream out(PathOf(input), std::ios::binary);
    out << "1001,MA,Boston\r\n";
  }
  core.LoadFileToStringGrid(input);
  EXPECT_EQ(core.sgData.Cells(2, 0), "Boston");
  const std::string output = Path(folder) + "/sortie \xE2\x82\xAC.txt";
  core.SaveStringGrid(output);
  std::ifstream in(PathOf(output), std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(saved, "1001,MA,Boston,,,,\r\n");
  EXPECT_EQ(messages.shown.back(),
            "CSV re-saved, to " + output + ". (If a file of that name existed previously, it was over-written.");
}

TEST_F(Files, DevicesAndPipesAreNotDataFiles) {
  MakeBusyGrid();
  const GridSnapshot before = Snapshot(core);
  for (const std::string& name : {"NUL"s, "CON"s, "\\\\.\\pipe\\prx448-none"s, Path("bad\xFFname.txt")}) {
    EXPECT_EQ(ErrorOf([&] { core.LoadFileToStringGrid(name); }), "Unable to open file \"" + name + "\"") << name;
    EXPECT_EQ(Snapshot(core), before);
  }
}

// While a load reads the file, others may read it but not write it: a file
// another program holds open for writing is not opened.
TEST_F(Files, AFileOpenForWritingElsewhereIsNotLoaded) {
  MakeBusyGrid();
  const GridSnapshot before = Snapshot(core);
  ASSERT_TRUE(WriteBytes(Path("in.txt"), "a,MA,x\r\n"));
  const HANDLE writer = ::CreateFileW(Wide(Path("in.txt")).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ErrorOf([&] { core.LoadFileToStringGrid(Path("in.txt")); }), "Unable to open file \"" + Path("in.txt") + "\"");
  EXPECT_EQ(Snapshot(core), before);
  ::CloseHandle(writer);
  // Another reader is no obstacle.
  const HANDLE reader = ::CreateFileW(Wide(Path("in.txt")).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  core.LoadFileToStringGrid(Path("in.txt"));
  EXPECT_EQ(core.sgData.Cells(1, 0), "MA");
  ::CloseHandle(reader);
}

TEST_F(Files, AReadOnlyFileIsNotReplaced) {
  ASSERT_TRUE(WriteBytes(Path("out.txt"), "keep"));
  ASSERT_TRUE(::SetFileAttributesW(Wide(Path("out.txt")).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ErrorOf([&] { core.SaveStringGrid(Path("out.txt")); }), "Unable to create file \"" + Path("out.txt") + "\"");
  EXPECT_EQ(ReadBytes(Path("out.txt")), "keep");
  EXPECT_TRUE(messages.shown.empty());
  ::SetFileAttributesW(Wide(Path("out.txt")).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Files, AReplacedFileKeepsItsAttributesAndNothingIsLeftBeside) {
  ASSERT_TRUE(WriteBytes(Path("out.txt"), "previous"));
  ASSERT_TRUE(::SetFileAttributesW(Wide(Path("out.txt")).c_str(), FILE_ATTRIBUTE_HIDDEN));
  core.SaveStringGrid(Path("out.txt"));
  EXPECT_EQ(ReadBytes(Path("out.txt")).size(), 40u);
  EXPECT_TRUE(AttributesOf(Path("out.txt")) & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{"out.txt"});
}

TEST_F(Files, AHardLinkedFileIsRewrittenInPlaceAndKeepsItsLinks) {
  ASSERT_TRUE(WriteBytes(Path("out.txt"), "previous"));
  ASSERT_TRUE(::CreateHardLinkW(Wide(Path("other.txt")).c_str(), Wide(Path("out.txt")).c_str(), nullptr));
  core.SaveStringGrid(Path("out.txt"));
  EXPECT_EQ(ReadBytes(Path("other.txt")).size(), 40u);
  EXPECT_EQ(ReadBytes(Path("out.txt")), ReadBytes(Path("other.txt")));
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"other.txt", "out.txt"}));
}

// The text is bigger than one write, so a failure can come part-way.
TEST_F(Files, AFailingDiskLeavesTheTargetAsItWas) {
  for (int32_t r = 0; r < core.sgData.RowCount(); ++r) core.sgData.SetCells(0, r, std::string(3000, 'x'));
  struct Case {
    const char* name;
    FailingDisk::What what;
    int failingCall;
    bool hardLinked;  // rewritten in place
    bool always = false;  // every call of the kind fails from the chosen one on
  };
  const std::vector<Case> cases = {
      {"write beside", FailingDisk::kWrite, 1, false},
      {"flush beside", FailingDisk::kFlush, 1, false},
      {"longer length in place", FailingDisk::kSetLength, 1, true},
      {"write in place", FailingDisk::kWrite, 1, true},
      {"flush in place", FailingDisk::kFlush, 1, true},
      // Nothing was written and the length never changed: no cut is needed.
      {"longer length in place refused, and every cut", FailingDisk::kSetLength, 1, true, true},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    ASSERT_TRUE(WriteBytes(Path("out.txt"), "previous\r\n"));
    if (tc.hardLinked) {
      ASSERT_TRUE(::CreateHardLinkW(Wide(Path("other.txt")).c_str(), Wide(Path("out.txt")).c_str(), nullptr));
    }
    {
      const FailingDisk disk(tc.what, tc.failingCall, tc.always);
      EXPECT_EQ(ErrorOf([&] { core.SaveStringGrid(Path("out.txt")); }), "Stream write error");
    }
    EXPECT_EQ(ReadBytes(Path("out.txt")), "previous\r\n");
    EXPECT_EQ(Listing(dir_).size(), tc.hardLinked ? 2u : 1u);
    std::filesystem::remove(Path("other.txt"));
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Files, AReadErrorFailsTheLoadAndShortReadsLoadItAll) {
  MakeBusyGrid();
  const GridSnapshot before = Snapshot(core);
  ASSERT_TRUE(WriteBytes(Path("in.txt"), "1001,MA,Boston\r\n1002,CA,Fresno\r\n"));
  {
    const FailingDisk disk(FailingDisk::kRead, 4);
    EXPECT_EQ(ErrorOf([&] { core.LoadFileToStringGrid(Path("in.txt")); }),
              "Unable to open file \"" + Path("in.txt") + "\"");
  }
  EXPECT_EQ(Snapshot(core), before);
  {
    const FailingDisk disk(FailingDisk::kRead, 1000);
    core.LoadFileToStringGrid(Path("in.txt"));
  }
  EXPECT_EQ(core.sgData.Cells(2, 1), "Fresno");
}

namespace {

// ReplaceFileW failing in the two ways it can: before it touched anything,
// and after it had removed the old file.
bool RefusedReplace(const wchar_t*, const wchar_t*) {
  ::SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

bool HalfDoneReplace(const wchar_t* target, const wchar_t*) {
  ::DeleteFileW(target);
  ::SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
  return false;
}

}  // namespace

TEST_F(Files, AReplacementThatFailsNeitherLosesTheTextNorLeavesAFile) {
  for (const auto replace : {&RefusedReplace, &HalfDoneReplace}) {
    SCOPED_TRACE(replace == &RefusedReplace ? "refused" : "old file removed");
    ASSERT_TRUE(WriteBytes(Path("out.txt"), "previous\r\n"));
    ActiveFileIoCalls().replace = replace;
    core.SaveStringGrid(Path("out.txt"));
    ActiveFileIoCalls() = SystemFileIoCalls();
    EXPECT_EQ(ReadBytes(Path("out.txt")).size(), 40u);
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"out.txt"});
  }
  EXPECT_EQ(messages.shown.size(), 2u);
}

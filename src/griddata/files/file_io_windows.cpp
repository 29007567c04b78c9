// The file layer on Windows. Names are UTF-8, as every text of the grid is,
// and go to the system's wide-character calls; a relative name is read from
// the process's current directory. Bytes go to and from the file exactly as
// they are: no text-mode translation of line breaks anywhere.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "griddata/files/file_io.h"
#include "griddata/files/file_io_calls.h"
#include "griddata/files/file_reader.h"
#include "griddata/grid_error.h"

namespace griddata {

namespace {

std::string Utf8Name(const std::wstring& wide) {
  const int size = static_cast<int>(wide.size());
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(std::max(n, 0)), '\0');
  if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

// The old file is gone and the new text could not take its name: the text
// is kept where it is, and the user told where.
[[noreturn]] void ThrowNewTextBeside(const std::string& name, const std::wstring& temp) {
  throw GridError("Stream write error\rThe file \"" + name + "\" could not be replaced; the saved text is in \"" +
                  Utf8Name(temp) + "\".");
}

// The UTF-16 form of a UTF-8 name; none when the name is not valid UTF-8 or
// holds a NUL, which no file name can.
std::optional<std::wstring> WideName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
  const int size = static_cast<int>(std::min<size_t>(name.size(), std::numeric_limits<int>::max()));
  if (static_cast<size_t>(size) != name.size()) return std::nullopt;
  const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), size, nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), size, wide.data(), n);
  return wide;
}

class FileHandle {
 public:
  explicit FileHandle(HANDLE h) : h_(h) {}
  FileHandle(FileHandle&& other) noexcept : h_(std::exchange(other.h_, INVALID_HANDLE_VALUE)) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    std::swap(h_, other.h_);
    return *this;
  }
  ~FileHandle() {
    if (valid()) ::CloseHandle(h_);
  }
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  // Closes now and tells whether the close succeeded.
  bool Close() {
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(h) != 0;
  }

 private:
  HANDLE h_;
};

// 100-nanosecond ticks split as seconds and nanoseconds.
void SplitTicks(int64_t ticks, int64_t& sec, int64_t& nsec) {
  sec = ticks / 10'000'000;
  nsec = ticks % 10'000'000 * 100;
}

// The file's stamp: volume, file index, size and its last write time; none
// when the system does not tell them.
std::optional<FileStamp> StampOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandle(file, &info) ||
      !::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
    return std::nullopt;
  }
  FileStamp stamp;
  stamp.device = info.dwVolumeSerialNumber;
  stamp.inode = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  stamp.size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  SplitTicks(basic.LastWriteTime.QuadPart, stamp.modifiedSec, stamp.modifiedNsec);
  return stamp;
}

// The most one ReadFile or WriteFile call is asked to move.
constexpr size_t kMostPerCall = size_t{1} << 30;

HANDLE OpenForReading(const std::string& fileName) {
  const std::optional<std::wstring> wide = WideName(fileName);
  if (!wide) return INVALID_HANDLE_VALUE;
  // Others may go on reading it meanwhile, but not write it: a program that
  // holds it open for writing makes the open fail, and one that tries to
  // open it for writing fails while it is read.
  return ::CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                       nullptr);
}

HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

// A directory does not open; a pipe or a device (CON, NUL, COM1) is refused.
FileReader::FileReader(const std::string& fileName)
    : name_(fileName), handle_(reinterpret_cast<intptr_t>(OpenForReading(fileName))) {
  const HANDLE file = AsHandle(handle_);
  if (file == INVALID_HANDLE_VALUE) ThrowCannotOpen(fileName);
  const std::optional<FileStamp> stamp = ::GetFileType(file) == FILE_TYPE_DISK ? StampOf(file) : std::nullopt;
  if (!stamp) {
    ::CloseHandle(file);
    ThrowCannotOpen(fileName);
  }
  opened_ = *stamp;
}

FileReader::~FileReader() { ::CloseHandle(AsHandle(handle_)); }

size_t FileReader::ReadUpTo(char* buffer, size_t size) {
  size_t got = 0;
  while (got < size) {
    uint32_t n = 0;
    const auto ask = static_cast<uint32_t>(std::min(size - got, kMostPerCall));
    if (!ActiveFileIoCalls().read(AsHandle(handle_), buffer + got, ask, &n)) ThrowCannotOpen(name_);
    if (n == 0) break;
    got += n;
  }
  return got;
}

std::optional<FileStamp> FileReader::StampIfUnchanged() const {
  const std::optional<FileStamp> now = StampOf(AsHandle(handle_));
  if (!now || !(*now == opened_)) return std::nullopt;
  return opened_;
}

namespace {

// Writes all of text at the file's current position; false with the
// system's error set when a write fails. `touched` is set once a write has
// been asked for: a WriteFile that fails may still have taken part of its
// bytes without saying so.
bool WriteAll(HANDLE file, std::string_view text, bool* touched = nullptr) {
  while (!text.empty()) {
    uint32_t n = 0;
    const auto ask = static_cast<uint32_t>(std::min(text.size(), kMostPerCall));
    if (touched != nullptr) *touched = true;
    if (!ActiveFileIoCalls().write(file, text.data(), ask, &n)) return false;
    if (n == 0) {
      ::SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    text.remove_prefix(n);
  }
  return true;
}

bool MoveTo(HANDLE file, int64_t offset) {
  LARGE_INTEGER at;
  at.QuadPart = offset;
  return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != 0;
}

bool IsLackOfRoom(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

// The folder part of a name, separator included ("" for a bare name), and
// the rest.
size_t FolderLength(const std::string& name) {
  const size_t last = name.find_last_of("/\\:");
  return last == std::string::npos ? 0 : last + 1;
}

// A new file beside `target`, named after it, that no other file had; none
// with the system's error when the folder takes no new file.
std::optional<std::pair<std::wstring, FileHandle>> NewFileBeside(const std::string& target, DWORD& error) {
  const size_t folder = FolderLength(target);
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const uint64_t salt = (::GetTickCount64() << 20) ^ (uint64_t{::GetCurrentProcessId()} << 8) ^ ++counter;
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%06llx", static_cast<unsigned long long>(salt & 0xffffff));
    const std::optional<std::wstring> name =
        WideName(target.substr(0, folder) + "." + target.substr(folder) + suffix);
    if (!name) break;
    FileHandle file(::CreateFileW(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    if (file.valid()) return std::make_pair(*name, std::move(file));
    error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}

enum class Beside { kSaved, kCannotGo, kNoRoom };

// The attributes a replaced file hands on to the new one.
constexpr DWORD kCarriedAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The atomic save: a new file beside the target, flushed, then put in the
// target's place. An existing target is replaced with ReplaceFileW, which
// gives the new file the old one's security (its owner and who may read or
// write it); its attributes are carried over here, as not every system's
// ReplaceFileW carries them. kCannotGo when the folder takes no new file or
// the replacement is refused; kNoRoom when the new file cannot be written
// for lack of room. In every case nothing is left behind and the target is
// as it was.
// `oldAttributes` are those of the existing target, if `exists`.
Beside SaveBeside(const std::string& fileName, bool exists, DWORD oldAttributes, const TextSource& text) {
  DWORD error = 0;
  auto made = NewFileBeside(fileName, error);
  if (!made) {
    if (exists) return Beside::kCannotGo;
    ThrowCannotCreate(fileName);
  }
  const std::wstring temp = made->first;
  FileHandle& file = made->second;
  auto write = [&](std::string_view piece) {
    if (WriteAll(file.get(), piece)) return true;
    error = ::GetLastError();
    return false;
  };
  bool ok = MakeAndWrite(text, write);
  if (ok && !ActiveFileIoCalls().flush(file.get())) {
    ok = false;
    error = ::GetLastError();
  }
  if (!file.Close() && ok) {
    ok = false;
    error = ::GetLastError();
  }
  if (!ok) {
    ::DeleteFileW(temp.c_str());
    if (exists && IsLackOfRoom(error)) return Beside::kNoRoom;
    ThrowWriteError();
  }
  if (exists) {
    // A nicety: where it is refused, the file is saved without them.
    const DWORD carried = oldAttributes & kCarriedAttributes;
    ::SetFileAttributesW(temp.c_str(), carried != 0 ? carried : FILE_ATTRIBUTE_NORMAL);
  }
  const std::wstring wideTarget = *WideName(fileName);
  if (!exists) {
    if (::MoveFileExW(temp.c_str(), wideTarget.c_str(), MOVEFILE_WRITE_THROUGH)) return Beside::kSaved;
    ::DeleteFileW(temp.c_str());
    ThrowCannotCreate(fileName);
  }
  if (ActiveFileIoCalls().replace(wideTarget.c_str(), temp.c_str())) return Beside::kSaved;
  // ReplaceFileW may fail after it has removed the old file, leaving the new
  // text only under the new file's name: then that file must take the name.
  if (::GetFileAttributesW(wideTarget.c_str()) == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_FILE_NOT_FOUND) {
    if (::MoveFileExW(temp.c_str(), wideTarget.c_str(), MOVEFILE_WRITE_THROUGH)) return Beside::kSaved;
    ThrowNewTextBeside(fileName, temp);
  }
  ::DeleteFileW(temp.c_str());
  return Beside::kCannotGo;
}

std::optional<std::string> KeepOldContent(HANDLE file, uint64_t size, uint64_t textSize) {
  std::optional<std::string> kept = RoomForOldContent(size, textSize);
  if (!kept) return std::nullopt;
  size_t got = 0;
  while (got < kept->size()) {
    uint32_t n = 0;
    const auto ask = static_cast<uint32_t>(std::min(kept->size() - got, kMostPerCall));
    if (!ActiveFileIoCalls().read(file, kept->data() + got, ask, &n) || n == 0) return std::nullopt;
    got += n;
  }
  return kept;
}

// Whether the file may now be longer than `oldSize`.
bool GrewPast(HANDLE file, int64_t oldSize) {
  LARGE_INTEGER now{};
  return !::GetFileSizeEx(file, &now) || now.QuadPart != oldSize;
}

bool PutBack(HANDLE file, const std::string& kept) {
  const FileIoCalls& calls = ActiveFileIoCalls();
  return MoveTo(file, 0) && WriteAll(file, kept) && calls.setLength(file, static_cast<int64_t>(kept.size())) &&
         calls.flush(file);
}

// Rewrites an existing file in place, keeping the file itself (its links,
// attributes and security). Its content is kept in memory where it can be, a
// longer length is taken first so that a full disk fails before any byte is
// overwritten, then the text goes from offset 0, the file is cut to it and
// flushed; after a failure the kept content is written back, and where it
// cannot be, the error says that the file is damaged.
void SaveInPlace(const std::string& fileName, const TextSource& text) {
  const std::wstring wide = *WideName(fileName);
  bool readable = true;
  FileHandle file(::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid() && ::GetLastError() == ERROR_ACCESS_DENIED) {
    readable = false;
    file = FileHandle(::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK) ThrowCannotCreate(fileName);
  LARGE_INTEGER oldLength{};
  if (!::GetFileSizeEx(file.get(), &oldLength)) ThrowCannotCreate(fileName);
  const uint64_t size = text.Size();
  if (size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) ThrowWriteError();
  const auto length = static_cast<int64_t>(size);
  const int64_t oldSize = oldLength.QuadPart;

  const std::optional<std::string> kept =
      readable ? KeepOldContent(file.get(), static_cast<uint64_t>(oldSize), size) : std::nullopt;
  const FileIoCalls& calls = ActiveFileIoCalls();
  bool ok = length <= oldSize || calls.setLength(file.get(), length);
  // Only a write asked of the disk, or a cut that took effect, touches the
  // old bytes.
  bool overwritten = false;
  auto write = [&](std::string_view piece) { return WriteAll(file.get(), piece, &overwritten); };
  ok = ok && MoveTo(file.get(), 0) && MakeAndWrite(text, write);
  if (ok && length < oldSize) {
    ok = calls.setLength(file.get(), length);
    overwritten = overwritten || ok;
  }
  ok = ok && calls.flush(file.get());
  if (ok) return;
  if (!overwritten) {
    // The old bytes are whole; only a longer length, if one was taken, is to
    // be taken back.
    if (!GrewPast(file.get(), oldSize) || calls.setLength(file.get(), oldSize)) ThrowWriteError();
    ThrowDamaged(fileName);
  }
  if (kept && PutBack(file.get(), *kept)) ThrowWriteError();
  ThrowDamaged(fileName);
}

}  // namespace

void WriteFileReplacing(const std::string& fileName, const TextSource& text) {
  const std::optional<std::wstring> wide = WideName(fileName);
  if (!wide) ThrowCannotCreate(fileName);
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  const bool exists = ::GetFileAttributesExW(wide->c_str(), GetFileExInfoStandard, &attributes) != 0;
  bool inPlace = false;
  if (exists) {
    if (attributes.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
      ThrowCannotCreate(fileName);
    }
    // A replacement would cut the other hard links off the new text, and put
    // a plain file in the place of a symbolic link; such a file is rewritten
    // where it is.
    inPlace = (attributes.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    FileHandle probe(::CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (probe.valid() && ::GetFileInformationByHandle(probe.get(), &info) && info.nNumberOfLinks > 1) inPlace = true;
  }
  if (!inPlace) {
    const Beside beside = SaveBeside(fileName, exists, attributes.dwFileAttributes, text);
    if (beside == Beside::kSaved) return;
  }
  SaveInPlace(fileName, text);
}

}  // namespace griddata

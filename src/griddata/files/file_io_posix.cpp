// The file layer on Linux and other POSIX systems.
#include "griddata/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "griddata/files/file_io_calls.h"
#include "griddata/files/file_reader.h"

namespace griddata {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and tells whether the close succeeded.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsDirectory(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file a save of `name` must write. Through a symbolic link (or a chain
// of them) it is the file the last link names, so that the save updates the
// linked file, or makes it where its directory exists, and the links stay.
// None when the links lead nowhere a file can be made: round in a loop, or
// into a directory that does not exist.
std::optional<std::string> ResolveTarget(const std::string& name) {
  constexpr int kMaxLinks = 40;  // as many as the kernel follows in one path
  std::string path = name;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) return path;  // refused by the steps that follow, with their own message
      if (links > 0 && !IsDirectory(DirectoryOf(path))) return std::nullopt;
      return path;
    }
    if (!S_ISLNK(st.st_mode)) return path;
    std::string to(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
    if (n <= 0 || static_cast<size_t>(n) == to.size()) return std::nullopt;
    to.resize(static_cast<size_t>(n));
    // A relative link is read from the directory the link is in.
    path = to.front() == '/' ? to : DirectoryOf(path) + "/" + to;
  }
  return std::nullopt;
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Flushes a directory, so that a rename in it is on the disk; false when the
// flush fails. Not retried: a failed fsync may have dropped what it could
// not write, and a second one would then succeed without it. A directory
// that may not be opened for reading cannot be flushed at all and is left
// to the system.
bool SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool synced = ActiveFileIoCalls().fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

namespace {

FileStamp StampOf(const struct stat& st) {
  return FileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
                   st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

}  // namespace

// Non-blocking so that opening a FIFO cannot hang; it is refused for not
// being a regular file.
FileReader::FileReader(const std::string& fileName)
    : name_(fileName), handle_(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
  struct stat st{};
  if (handle_ < 0) ThrowCannotOpen(fileName);
  if (::fstat(static_cast<int>(handle_), &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(static_cast<int>(handle_));
    ThrowCannotOpen(fileName);
  }
  opened_ = StampOf(st);
}

FileReader::~FileReader() { ::close(static_cast<int>(handle_)); }

size_t FileReader::ReadUpTo(char* buffer, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ActiveFileIoCalls().read(static_cast<int>(handle_), buffer + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowCannotOpen(name_);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

std::optional<FileStamp> FileReader::StampIfUnchanged() const {
  struct stat now{};
  if (::fstat(static_cast<int>(handle_), &now) != 0 || !(StampOf(now) == opened_)) return std::nullopt;
  return opened_;
}

namespace {

// Writes all of text at the file's current offset; false with errno set when
// a write fails.
bool WriteAll(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ActiveFileIoCalls().write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Writes all of text from `offset` on and moves `offset` past what was
// written; false with errno set when a write fails.
bool WriteAllAt(int fd, std::string_view text, off_t& offset) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ActiveFileIoCalls().pwrite(fd, p, left, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    offset += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Failures of the temporary file that say only that a second copy does not
// fit; the file itself may still be rewritten in place.
bool IsLackOfRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// Gives the new file the old one's owner, group and mode; false where the
// system refuses any of them, as it does a group the user is not in.
bool TakeOverOwnership(int fd, const struct stat& old) {
  struct stat now{};
  if (::fstat(fd, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  // After the fchown, which may clear the set-id bits.
  if (::fchmod(fd, old.st_mode & 07777) != 0 || ::fstat(fd, &now) != 0) return false;
  return now.st_uid == old.st_uid && now.st_gid == old.st_gid && (now.st_mode & 07777) == (old.st_mode & 07777);
}

enum class Beside { kSaved, kCannotGo, kNoRoom };

// The atomic save: a new file beside the target, renamed over it.
// kCannotGo when the directory takes no new file, the new file cannot have
// the old one's owner, group and mode, or the rename is refused; kNoRoom when
// the new file cannot be written for lack of room. In every case nothing is
// left behind and the target is as it was.
Beside SaveBeside(const std::string& fileName, const std::string& target, const struct stat* old,
                  const TextSource& text) {
  const std::string dir = DirectoryOf(target);
  std::string temp = dir + "/." + BaseNameOf(target) + ".XXXXXX";
  FileDescriptor file(::mkostemp(temp.data(), O_CLOEXEC));
  if (file.get() < 0) return Beside::kCannotGo;

  if (old != nullptr) {
    if (!TakeOverOwnership(file.get(), *old)) {
      ::unlink(temp.c_str());
      return Beside::kCannotGo;
    }
  } else if (::fchmod(file.get(), 0666 & ~CurrentUmask()) != 0) {
    ::unlink(temp.c_str());
    ThrowCannotCreate(fileName);
  }

  int error = 0;
  auto write = [&](std::string_view piece) {
    if (WriteAll(file.get(), piece)) return true;
    error = errno;
    return false;
  };
  bool ok = MakeAndWrite(text, write);
  if (ok && ActiveFileIoCalls().fsync(file.get()) != 0) {
    ok = false;
    error = errno;
  }
  if (!file.Close() && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    if (old != nullptr && IsLackOfRoom(error)) return Beside::kNoRoom;
    ThrowWriteError();
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temp.c_str());
    if (old != nullptr && (renameError == EPERM || renameError == EACCES)) return Beside::kCannotGo;
    ThrowCannotCreate(fileName);
  }
  if (!SyncDirectory(dir)) ThrowNotDurable(fileName);
  return Beside::kSaved;
}

// The content of a file about to be rewritten in place, so that a failed
// rewrite can put it back; none when it cannot be read or is too big to keep.
std::optional<std::string> KeepOldContent(int fd, off_t oldSize, uint64_t textSize) {
  std::optional<std::string> kept = RoomForOldContent(static_cast<uint64_t>(oldSize), textSize);
  if (!kept) return std::nullopt;
  size_t got = 0;
  while (got < kept->size()) {
    const ssize_t n = ActiveFileIoCalls().pread(fd, kept->data() + got, kept->size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got += static_cast<size_t>(n);
  }
  return kept;
}

// Makes room for `length` bytes before any byte of the file is overwritten,
// so that a full disk fails the save with the file whole. Where the file
// system has no fallocate (ext2, ramfs) the part past the old end is written
// with zeros instead.
bool Reserve(int fd, off_t oldSize, off_t length) {
  if (length == 0) return true;
  int result;
  do {
    result = ActiveFileIoCalls().fallocate(fd, 0, 0, length);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return true;
  if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
  static const std::array<char, 64 * 1024> zeros{};
  for (off_t at = oldSize; at < length;) {
    const auto piece = static_cast<size_t>(std::min<off_t>(length - at, static_cast<off_t>(zeros.size())));
    if (!WriteAllAt(fd, std::string_view(zeros.data(), piece), at)) return false;
  }
  return true;
}

// Whether the file may now be longer than `oldSize` (a reservation, whole
// or in part, or zeros written past the old end).
bool GrewPast(int fd, off_t oldSize) {
  struct stat now{};
  return ::fstat(fd, &now) != 0 || now.st_size != oldSize;
}

// Writes the kept content back over a failed rewrite and makes it durable.
bool PutBack(int fd, const std::string& kept) {
  off_t at = 0;
  return WriteAllAt(fd, kept, at) && ActiveFileIoCalls().ftruncate(fd, static_cast<off_t>(kept.size())) == 0 &&
         ActiveFileIoCalls().fsync(fd) == 0;
}

// Read-write, to keep the old content; a file the user may only write is
// opened write-only and rewritten without it.
int OpenForRewrite(const std::string& target, bool& readable) {
  int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  readable = fd >= 0;
  if (fd < 0 && errno == EACCES) fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  return fd;
}

// Rewrites an existing file in place. Its content is kept in memory where it
// can be, the new length is reserved, then the text goes from offset 0, the
// file is cut to it and flushed to the disk. A failure before the first byte
// is overwritten leaves the file whole; after it, the kept content is written
// back, and where it cannot be, the error says that the file is damaged.
void SaveInPlace(const std::string& fileName, const std::string& target, const TextSource& text) {
  bool readable = false;
  FileDescriptor file(OpenForRewrite(target, readable));
  if (file.get() < 0) ThrowCannotCreate(fileName);
  const int fd = file.get();
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) ThrowCannotCreate(fileName);
  const uint64_t size = text.Size();
  if (size > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) ThrowWriteError();
  const auto length = static_cast<off_t>(size);
  const off_t oldSize = st.st_size;

  const std::optional<std::string> kept = readable ? KeepOldContent(fd, oldSize, size) : std::nullopt;
  const FileIoCalls& calls = ActiveFileIoCalls();
  bool ok = Reserve(fd, oldSize, length);
  off_t written = 0;
  auto write = [&](std::string_view piece) { return WriteAllAt(fd, piece, written); };
  if (ok) ok = MakeAndWrite(text, write);
  // Only bytes really written, or a cut that took effect, touch the old ones.
  bool overwritten = written > 0;
  if (ok && length < oldSize) {
    ok = calls.ftruncate(fd, length) == 0;
    overwritten = overwritten || ok;
  }
  ok = ok && calls.fsync(fd) == 0;
  // Once fsync has put the text on the disk, the close has nothing left to
  // report; the descriptor closes on the way out.
  if (ok) return;
  if (!overwritten) {
    // The old bytes are whole; only what the reservation added past their
    // end, if anything, is to be taken back.
    if (!GrewPast(fd, oldSize) || calls.ftruncate(fd, oldSize) == 0) ThrowWriteError();
    ThrowDamaged(fileName);
  }
  if (kept && PutBack(fd, *kept)) ThrowWriteError();
  ThrowDamaged(fileName);
}

}  // namespace

void WriteFileReplacing(const std::string& fileName, const TextSource& text) {
  const std::optional<std::string> resolved = ResolveTarget(fileName);
  if (!resolved) ThrowCannotCreate(fileName);
  const std::string& target = *resolved;
  struct stat old{};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode)) ThrowCannotCreate(fileName);
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) ThrowCannotCreate(fileName);
  }
  // A rename would cut the other links off the new text, or give another
  // user's file to this one; such a file is rewritten where it is.
  const bool inPlace = exists && (old.st_nlink > 1 || old.st_uid != ::geteuid());
  if (!inPlace) {
    const Beside beside = SaveBeside(fileName, target, exists ? &old : nullptr, text);
    if (beside == Beside::kSaved) return;
    if (!exists) ThrowCannotCreate(fileName);
  }
  SaveInPlace(fileName, target, text);
}

}  // namespace griddata

#include "griddata/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <limits>
#include <cstdlib>
#include <memory>

#include "griddata/file_io_calls.h"
#include "griddata/grid_error.h"

namespace griddata {

namespace {

[[noreturn]] void ThrowCannotOpen(const std::string& name) {
  throw GridError("Unable to open file \"" + name + "\"");
}

[[noreturn]] void ThrowCannotCreate(const std::string& name) {
  throw GridError("Unable to create file \"" + name + "\"");
}

[[noreturn]] void ThrowWriteError() { throw GridError("Stream write error"); }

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

// The file a save must replace: the one a symbolic link points to, so that
// saving through a link updates the linked file as writing through it would.
std::string ResolveTarget(const std::string& name) {
  struct stat st{};
  if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(name.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : name;
}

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

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

ByteBuffer ReadWholeFile(const std::string& fileName) {
  // Non-blocking so that opening a FIFO cannot hang; it is refused below.
  FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) ThrowCannotOpen(fileName);
  struct stat st{};
  if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) ThrowCannotOpen(fileName);

  ByteBuffer bytes(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  std::array<char, 64 * 1024> spill;
  for (;;) {
    ssize_t n;
    if (got < bytes.size()) {
      n = ActiveFileIoCalls().read(file.get(), bytes.data() + got, bytes.size() - got);
      if (n > 0) got += static_cast<size_t>(n);
    } else {
      // The file may have grown since it was measured.
      n = ActiveFileIoCalls().read(file.get(), spill.data(), spill.size());
      if (n > 0) {
        bytes.append(spill.data(), static_cast<size_t>(n));
        got += static_cast<size_t>(n);
      }
    }
    if (n < 0 && errno == EINTR) continue;
    // What came before a read error is not the whole file.
    if (n < 0) ThrowCannotOpen(fileName);
    if (n == 0) break;
  }
  bytes.resize(got);
  return bytes;
}

namespace {

class ViewSource : public TextSource {
 public:
  explicit ViewSource(std::string_view text) : text_(text) {}
  uint64_t Size() const override { return text_.size(); }
  bool WriteTo(const Sink& sink) const override { return text_.empty() || sink(text_); }

 private:
  std::string_view text_;
};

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

// Failures of the temporary file that say only that a second copy does not
// fit; the file itself may still be rewritten in place.
bool IsLackOfRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

enum class Beside { kSaved, kCannotGo, kNoRoom };

// The atomic save: a new file beside the target, renamed over it.
// kCannotGo when the directory takes no new file or the rename is refused,
// kNoRoom when the new file cannot be written for lack of room; in both
// cases nothing is left behind and the target is as it was.
Beside SaveBeside(const std::string& fileName, const std::string& target, const struct stat* old,
                  const TextSource& text) {
  const std::string dir = DirectoryOf(target);
  std::string temp = dir + "/." + BaseNameOf(target) + ".XXXXXX";
  FileDescriptor file(::mkostemp(temp.data(), O_CLOEXEC));
  if (file.get() < 0) return Beside::kCannotGo;

  bool ok = true;
  if (old != nullptr) {
    ok = ::fchmod(file.get(), old->st_mode & 07777) == 0;
    if (::fchown(file.get(), old->st_uid, old->st_gid) != 0) {
      // Only the owner's group may be kept by an unprivileged user; the file is
      // still the user's own.
    }
  } else {
    ok = ::fchmod(file.get(), 0666 & ~CurrentUmask()) == 0;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    ThrowCannotCreate(fileName);
  }

  int error = 0;
  ok = text.WriteTo([&](std::string_view piece) {
    if (WriteAll(file.get(), piece)) return true;
    error = errno;
    return false;
  });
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
  SyncDirectory(dir);
  return Beside::kSaved;
}

// Rewrites an existing file in place. Until the reservation has succeeded the
// file is untouched.
void SaveInPlace(const std::string& fileName, const std::string& target, const TextSource& text) {
  FileDescriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) ThrowCannotCreate(fileName);
  struct stat st{};
  if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) ThrowCannotCreate(fileName);
  const uint64_t size = text.Size();
  if (size > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) ThrowWriteError();
  const auto length = static_cast<off_t>(size);
  if (length > 0) {
    int reserved;
    do {
      reserved = ::posix_fallocate(file.get(), 0, length);
    } while (reserved == EINTR);
    if (reserved != 0) ThrowWriteError();
  }
  bool ok = text.WriteTo([&](std::string_view piece) { return WriteAll(file.get(), piece); });
  ok = ok && ActiveFileIoCalls().ftruncate(file.get(), length) == 0;
  ok = ok && ActiveFileIoCalls().fsync(file.get()) == 0;
  ok = file.Close() && ok;
  if (!ok) ThrowWriteError();
}

}  // namespace

void WriteFileReplacing(const std::string& fileName, const TextSource& text) {
  const std::string target = ResolveTarget(fileName);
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

void WriteFileReplacing(const std::string& fileName, std::string_view text) {
  WriteFileReplacing(fileName, ViewSource(text));
}

}  // namespace griddata

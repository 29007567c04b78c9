#include "griddata/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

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
      n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
      if (n > 0) got += static_cast<size_t>(n);
    } else {
      // The file may have grown since it was measured.
      n = ::read(file.get(), spill.data(), spill.size());
      if (n > 0) {
        bytes.append(spill.data(), static_cast<size_t>(n));
        got += static_cast<size_t>(n);
      }
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the end, or an unreadable rest taken as the end
  }
  bytes.resize(got);
  return bytes;
}

void WriteFileReplacing(const std::string& fileName, std::string_view text) {
  const std::string target = ResolveTarget(fileName);
  struct stat old{};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode)) ThrowCannotCreate(fileName);
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) ThrowCannotCreate(fileName);
  }

  const std::string dir = DirectoryOf(target);
  std::string temp = dir + "/." + BaseNameOf(target) + ".XXXXXX";
  FileDescriptor file(::mkostemp(temp.data(), O_CLOEXEC));
  if (file.get() < 0) ThrowCannotCreate(fileName);

  bool ok = true;
  if (exists) {
    ok = ::fchmod(file.get(), old.st_mode & 07777) == 0;
    if (::fchown(file.get(), old.st_uid, old.st_gid) != 0) {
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

  const char* p = text.data();
  size_t left = text.size();
  while (ok && left > 0) {
    const ssize_t n = ::write(file.get(), p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  ok = ok && ::fsync(file.get()) == 0;
  ok = file.Close() && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    ThrowWriteError();
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    ThrowCannotCreate(fileName);
  }
  SyncDirectory(dir);
}

}  // namespace griddata

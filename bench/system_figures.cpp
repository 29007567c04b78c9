#include "system_figures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "griddata/storage/huge_page_allocator.h"

namespace bench {

namespace {

// Reads the open file fd into bytes[0, size); returns the bytes it got.
size_t ReadAll(int fd, char* bytes, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, bytes + got, size - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

}  // namespace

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

std::string LoadAverage() {
  std::FILE* f = std::fopen("/proc/loadavg", "r");
  char buf[64] = "unknown";
  if (f != nullptr) {
    if (std::fscanf(f, "%63s", buf) != 1) std::snprintf(buf, sizeof buf, "unknown");
    std::fclose(f);
  }
  return buf;
}

size_t ReadAndCountLines(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st{};
  ::fstat(fd, &st);
  std::string bytes(static_cast<size_t>(st.st_size), '\0');
  const size_t got = ReadAll(fd, bytes.data(), bytes.size());
  ::close(fd);
  return static_cast<size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(got), '\n'));
}

size_t ReadIntoHugePagesAndCountLines(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st{};
  ::fstat(fd, &st);
  const auto size = static_cast<size_t>(st.st_size);
  griddata::HugePageAllocator<char> allocator;
  char* bytes = allocator.allocate(std::max<size_t>(size, 1));
  const size_t got = ReadAll(fd, bytes, size);
  ::close(fd);
  size_t lines = 0;
  for (const char *p = bytes, *end = bytes + got; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr; ++p) {
    ++lines;
  }
  allocator.deallocate(bytes, std::max<size_t>(size, 1));
  return lines;
}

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

}  // namespace bench

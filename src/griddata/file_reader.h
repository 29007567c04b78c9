#pragma once
// Inside the file layer: a data file open for reading, with the calls each
// system makes its own way (file_io_posix.cpp, file_io_windows.cpp).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "griddata/file_io.h"

namespace griddata {

[[noreturn]] void ThrowCannotOpen(const std::string& name);
[[noreturn]] void ThrowCannotCreate(const std::string& name);
[[noreturn]] void ThrowWriteError();
// A rewrite in place that failed after it had overwritten part of the file
// and could not put the old content back.
[[noreturn]] void ThrowDamaged(const std::string& name);

// Below this size a file rewritten in place is always kept in memory until
// its new content is on the disk; above it, as long as it is no bigger than
// the text that replaces it. Keeping it then costs at most one more copy of
// the text, less than the grid the text is made from already holds.
inline bool KeepsOldContent(uint64_t oldSize, uint64_t textSize) {
  constexpr uint64_t kAlwaysKeptBytes = uint64_t{64} << 20;
  return oldSize <= kAlwaysKeptBytes || oldSize <= textSize;
}

// A regular file open for reading, or the load's failure: "Unable to open
// file" when it cannot be opened, is not a regular file, or a read fails.
class FileReader {
 public:
  explicit FileReader(const std::string& fileName);
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader();
  // Its size when it was opened.
  uint64_t Size() const { return opened_.size; }
  // Reads into buffer until it is full or the file ends; what came before a
  // read error is not the whole file.
  size_t ReadUpTo(char* buffer, size_t size);
  // The stamp taken at the open, if the file still has it.
  std::optional<FileStamp> StampIfUnchanged() const;

 private:
  std::string name_;
  intptr_t handle_;  // a file descriptor, or a Windows HANDLE
  FileStamp opened_;
};

}  // namespace griddata

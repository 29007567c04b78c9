#pragma once
// Inside the file layer: a data file open for reading, with the calls each
// system makes its own way (file_io_posix.cpp, file_io_windows.cpp).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "griddata/files/file_io.h"

namespace griddata {

[[noreturn]] void ThrowCannotOpen(const std::string& name);
[[noreturn]] void ThrowCannotCreate(const std::string& name);
[[noreturn]] void ThrowWriteError();
// A rewrite in place that failed after it had overwritten part of the file
// and could not put the old content back.
[[noreturn]] void ThrowDamaged(const std::string& name);
// A save whose new text took the file's name, but whose new name the system
// could not confirm to be on the disk.
[[noreturn]] void ThrowNotDurable(const std::string& name);

// Has the text made and handed to `write` piece by piece; false when `write`
// refused a piece or the text could not be made (memory ran short, a thread
// could not start), so that a text that fails to be made fails the save as
// a failed write does, with the file put right.
template <class PieceWriter>
bool MakeAndWrite(const TextSource& text, PieceWriter& write) noexcept {
  try {
    return text.WriteTo(std::ref(write));
  } catch (...) {
    return false;
  }
}

// Room for the content of a file of `oldSize` bytes about to be rewritten in
// place by a text of `textSize` bytes, so that a failed rewrite can put it
// back; none when it is too big to keep. Below 64 MiB a file is always kept;
// above it, as long as it is no bigger than the text that replaces it, which
// costs at most one more copy of the text, less than the grid the text is
// made from already holds. A copy to be kept that memory cannot hold fails
// the save (ThrowNoRoomToKeep) before a byte is written: without it a failed
// write would leave the file damaged for good.
std::optional<std::string> RoomForOldContent(uint64_t oldSize, uint64_t textSize);

// "Not enough memory to save safely: the file is as it was."
[[noreturn]] void ThrowNoRoomToKeep();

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

// What the file layer does the same on every system; the system's own calls
// are in file_io_posix.cpp and file_io_windows.cpp.
#include "griddata/files/file_io.h"

#include <array>
#include <limits>
#include <new>
#include <stdexcept>
#include <memory>

#include "griddata/files/file_reader.h"
#include "griddata/grid_error.h"

namespace griddata {

void ThrowCannotOpen(const std::string& name) { throw GridError("Unable to open file \"" + name + "\""); }

void ThrowCannotCreate(const std::string& name) { throw GridError("Unable to create file \"" + name + "\""); }

void ThrowWriteError() { throw GridError("Stream write error"); }

// The plain write error comes first, and a carriage return then sets off the sentence about the
// damage.
void ThrowDamaged(const std::string& name) {
  throw GridError("Stream write error\rThe file \"" + name +
                  "\" is damaged: it was overwritten only in part, and its old content could not be put back.");
}

void ThrowNotDurable(const std::string& name) {
  throw GridError("Stream write error\rThe file \"" + name +
                  "\" holds the new text, but the system could not confirm that it is safely on the disk: "
                  "a power cut now may still undo the save.");
}

// Thrown before any byte of the file is written, so the file is untouched.
void ThrowNoRoomToKeep() { throw GridError("Not enough memory to save safely: the file is as it was."); }

// An empty string of the old file's size, to read it into. None when the old file is over 64 MiB
// and larger than the text, or too big for size_t: an old 100 MiB file with a 120 MiB text is
// kept, but with a 50 MiB text it is not.
std::optional<std::string> RoomForOldContent(uint64_t oldSize, uint64_t textSize) {
  constexpr uint64_t kAlwaysKeptBytes = uint64_t{64} << 20;
  if ((oldSize > kAlwaysKeptBytes && oldSize > textSize) || oldSize > std::numeric_limits<size_t>::max()) {
    return std::nullopt;
  }
  std::string room;
  try {
    // A failed allocation ends the save with its own message instead of going on without a copy.
    room.resize(static_cast<size_t>(oldSize));
  } catch (const std::bad_alloc&) {
    ThrowNoRoomToKeep();
  } catch (const std::length_error&) {
    ThrowNoRoomToKeep();
  }
  return room;
}

ByteBuffer ReadWholeFile(const std::string& fileName, std::optional<FileStamp>* stamp) {
  FileReader file(fileName);
  // Not cleared first: the read overwrites it, and what it does not reach is cut off.
  ByteBuffer bytes = ByteBuffer::ForOverwrite(static_cast<size_t>(file.Size()));
  size_t got = file.ReadUpTo(bytes.data(), bytes.size());
  // Only a full buffer may hide more bytes, since a short read has already met the end.
  if (got == bytes.size()) {
    // The file may have grown since it was measured.
    std::array<char, 64 * 1024> spill;
    for (size_t n; (n = file.ReadUpTo(spill.data(), spill.size())) > 0;) {
      bytes.append(spill.data(), n);
      got += n;
    }
  }
  bytes.resize(got);
  // Taken after the last read, so a change made during the read gives none.
  if (stamp != nullptr) *stamp = file.StampIfUnchanged();
  return bytes;
}

std::optional<FileStamp> ReadFileInPieces(const std::string& fileName, size_t pieceSize,
                                          const std::function<void(std::string_view piece)>& piece) {
  FileReader file(fileName);
  // One buffer serves every piece, so a view handed to piece is overwritten by the next read.
  const auto buffer = std::make_unique_for_overwrite<char[]>(pieceSize);
  for (size_t n; (n = file.ReadUpTo(buffer.get(), pieceSize)) > 0;) piece(std::string_view(buffer.get(), n));
  return file.StampIfUnchanged();
}

namespace {

class ViewSource : public TextSource {
 public:
  explicit ViewSource(std::string_view text) : text_(text) {}
  uint64_t Size() const override { return text_.size(); }
  // An empty text calls no sink and counts as written.
  bool WriteTo(const Sink& sink) const override { return text_.empty() || sink(text_); }

 private:
  std::string_view text_;
};

}  // namespace

void WriteFileReplacing(const std::string& fileName, std::string_view text) {
  WriteFileReplacing(fileName, ViewSource(text));
}

}  // namespace griddata

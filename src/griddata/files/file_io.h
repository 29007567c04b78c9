#pragma once
// Reading a data file whole and replacing an output file without ever
// leaving it half written.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "griddata/storage/byte_buffer.h"

namespace griddata {

// What the file system tells of a file's content: a file whose stamp is the
// same at two times has not been written in between (a write changes its
// modification time, a cut its size, a replacement its inode). The change
// time is left out: a chmod or a new hard link (a backup) changes it and no
// byte.
struct FileStamp {
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modifiedSec = 0, modifiedNsec = 0;
  bool operator==(const FileStamp&) const = default;
};

// The whole file's bytes. Fails with "Unable to open file "<name>"" when the
// file cannot be opened, is not a regular file (a FIFO would block, a
// directory has no lines) or cannot be read to its end. With `stamp`, the
// file's stamp when it was opened, or std::nullopt when it changed while it
// was read.
ByteBuffer ReadWholeFile(const std::string& fileName, std::optional<FileStamp>* stamp = nullptr);

// The same bytes handed to `piece` in order, in pieces of at most
// `pieceSize` bytes, with one buffer of that size; fails as ReadWholeFile
// fails. Returns the stamp as ReadWholeFile gives it.
std::optional<FileStamp> ReadFileInPieces(const std::string& fileName, size_t pieceSize,
                                          const std::function<void(std::string_view piece)>& piece);

// A text made in pieces, as often as asked: Size() bytes in all, handed in
// order to the sink by WriteTo. WriteTo stops and returns false as soon as
// the sink returns false.
class TextSource {
 public:
  using Sink = std::function<bool(std::string_view piece)>;
  virtual ~TextSource() = default;
  virtual uint64_t Size() const = 0;
  virtual bool WriteTo(const Sink& sink) const = 0;
};

// Writes text as the new content of fileName; through a symbolic link, of
// the file the link names (made where its directory exists), and the link
// stays. First choice: into a new file beside it, given the old file's owner,
// group and mode, flushed to disk, then renamed over it, so that a failure
// leaves an existing file as it was. Where that cannot be done with an
// existing file (a directory the user may not write into, a file of another
// user, a file of several hard links, a group or mode a new file of this user
// cannot be given, no room for a second copy), the file is rewritten in
// place, keeping its inode, links, owner, group and mode: its content is kept
// in memory where it can be, the new length is reserved so that a lack of
// room leaves the file untouched, then the text goes from offset 0, the file
// is cut to it and flushed; after a failure the kept content is written back.
// Errors: "Unable to create file "<name>"" when the target may not be
// written, no file can be made, or the links lead round in a loop or into a
// directory that does not exist. "Stream write error" when there is no room
// for the text or writing fails part-way, with the target as it was; the same,
// a carriage return and a sentence saying that the file is damaged when an
// in-place rewrite failed after it had overwritten or cut the old bytes and
// could not put them back; the same with a sentence saying that the save may
// not survive a power cut when the new text took the name but the directory
// could not be flushed. A text that fails to be made (TextSource::WriteTo
// throws) fails the save as a failed write does.
void WriteFileReplacing(const std::string& fileName, const TextSource& text);
void WriteFileReplacing(const std::string& fileName, std::string_view text);

}  // namespace griddata

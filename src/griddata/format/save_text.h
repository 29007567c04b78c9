#pragma once
// The bytes a save writes: every row's row line followed by CR LF, made as
// often as a save needs. With more than one thread, pieces of rows are
// formatted on worker threads, each into a buffer of its own, while the
// calling thread hands the buffers on in row order; with one, the calling
// thread formats into one buffer and hands it on whenever it fills. Either
// way a save costs a few buffers of at most a few MiB, not a second copy of
// the file, and every buffer is taken when the object is made, before any
// file is touched. Each row is split into its cells once to be written; the
// size, which only a rewrite in place needs, is found in a pass of its own
// when it is first asked for.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "griddata/files/file_io.h"
#include "griddata/storage/string_grid.h"

namespace griddata {

class GridSaveText : public TextSource {
 public:
  static constexpr size_t kBufferSize = size_t{4} << 20;

  // How the text is cut: the bytes of each buffer and the rows of each
  // piece; 0 lets the grid's size choose. Tests make both small so that
  // rows and pieces cross buffers.
  struct Layout {
    size_t bufferBytes = 0;
    int32_t pieceRows = 0;
  };

  // The grid must not change while this object is in use. Fails with
  // std::bad_alloc when the memory for the buffers cannot be had.
  explicit GridSaveText(const StringGrid& grid, int threads = 1) : GridSaveText(grid, threads, Layout()) {}
  GridSaveText(const StringGrid& grid, int threads, Layout layout);
  ~GridSaveText() override;
  // Found on `threads` threads the first time it is asked for.
  uint64_t Size() const override;
  bool WriteTo(const Sink& sink) const override;

 private:
  struct Slot;
  struct Pipeline;

  bool WriteOnOneThread(const Sink& sink) const;
  bool WriteInPieces(const Sink& sink) const;
  // Formats one piece into its slot on worker `worker`.
  void FormatPiece(Pipeline& pipe, int worker, size_t piece) const;
  void RunWorker(Pipeline& pipe, int worker) const;
  char* BufferOf(size_t slot) const { return buffers_.get() + slot * bufferBytes_; }

  const StringGrid& grid_;
  int threads_;
  size_t bufferBytes_ = 0;
  int32_t pieceRows_ = 0;
  size_t slotCount_ = 1;
  std::unique_ptr<char[]> buffers_;  // slotCount_ buffers of bufferBytes_
  std::unique_ptr<Slot[]> slots_;
  // The cells of one row, one list for each thread that reads rows.
  mutable std::vector<std::vector<std::string_view>> cells_;
  mutable std::vector<std::jthread> workers_;
  mutable std::optional<uint64_t> size_;
};

}  // namespace griddata

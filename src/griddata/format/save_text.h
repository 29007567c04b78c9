#pragma once
// The bytes a save writes: every row's row line followed by CR LF. Sized in
// one pass over the grid and made, as often as a save needs, through a buffer
// of at most a few MiB that is handed on whenever it fills, so that saving a
// grid costs a fixed amount of memory instead of a second copy of the whole
// file. All of that memory is taken when the object is made, before any file
// is touched: making the text allocates nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "griddata/files/file_io.h"
#include "griddata/storage/string_grid.h"

namespace griddata {

class GridSaveText : public TextSource {
 public:
  static constexpr size_t kBufferSize = size_t{4} << 20;

  // Reads the grid once to size the text, on `threads` threads; the grid
  // must not change while this object is in use. Fails with std::bad_alloc
  // when the memory for the buffer cannot be had.
  explicit GridSaveText(const StringGrid& grid, int threads = 1);
  uint64_t Size() const override { return size_; }
  bool WriteTo(const Sink& sink) const override;

 private:
  const StringGrid& grid_;
  uint64_t size_ = 0;
  mutable std::vector<std::string_view> cells_;
  size_t bufferSize_ = 0;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace griddata

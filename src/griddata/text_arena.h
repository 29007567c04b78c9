#pragma once
// Append-only storage for cell texts. Bytes once handed out never move, so a
// cell can refer to its text by position; a whole file's bytes can be taken
// over as they are, so that loaded cells cost no copy.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "griddata/huge_page_allocator.h"

namespace griddata {

class TextArena {
 public:
  char* Allocate(size_t size);
  // Takes over a buffer; returns where its bytes now live.
  std::string_view Adopt(ByteBuffer&& bytes);
  void Clear();
  // Bytes of the buffer taken over last, 0 when none.
  size_t AdoptedSize() const { return adopted_.empty() ? 0 : adopted_.back()->size(); }
  // Bytes held, for the memory figures of the benchmark.
  size_t BytesHeld() const { return held_; }

 private:
  static constexpr size_t kBlockSize = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<std::unique_ptr<ByteBuffer>> adopted_;
  char* blockPos_ = nullptr;
  size_t blockLeft_ = 0;
  size_t held_ = 0;
};

}  // namespace griddata

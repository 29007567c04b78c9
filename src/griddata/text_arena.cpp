#include "griddata/text_arena.h"

namespace griddata {

char* TextArena::Allocate(size_t size) {
  if (size == 0) return blockPos_;
  if (size > kBlockSize / 4) {
    // Large texts get a block of their own so the current block is not wasted.
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    held_ += size;
    return blocks_.back().get();
  }
  if (size > blockLeft_) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
    held_ += kBlockSize;
    blockPos_ = blocks_.back().get();
    blockLeft_ = kBlockSize;
  }
  char* p = blockPos_;
  blockPos_ += size;
  blockLeft_ -= size;
  return p;
}

std::string_view TextArena::Adopt(ByteBuffer&& bytes) {
  held_ += bytes.capacity();
  adopted_.push_back(std::make_unique<ByteBuffer>(std::move(bytes)));
  return *adopted_.back();
}

void TextArena::Clear() {
  blocks_.clear();
  adopted_.clear();
  blockPos_ = nullptr;
  blockLeft_ = 0;
  held_ = 0;
}

}  // namespace griddata

#pragma once
// A whole file's bytes, in memory from HugePageAllocator. Unlike a string it
// can be made without clearing its bytes first, for a read that overwrites
// them all: the kernel hands a big block over cleared already, and clearing
// it again is a pass over the whole file for nothing.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "griddata/storage/huge_page_allocator.h"

namespace griddata {

class ByteBuffer {
 public:
  ByteBuffer() = default;
  template <class Iterator>
  ByteBuffer(Iterator first, Iterator last) {
    const auto size = static_cast<size_t>(std::distance(first, last));
    Reallocate(size);
    std::copy(first, last, data_);
    size_ = size;
  }
  // `size` bytes whose values are whatever the memory held, for the caller
  // to overwrite.
  static ByteBuffer ForOverwrite(size_t size) {
    ByteBuffer bytes;
    bytes.Reallocate(size);
    bytes.size_ = size;
    return bytes;
  }
  ByteBuffer(ByteBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  ByteBuffer& operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
      Free();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
  }
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;
  ~ByteBuffer() { Free(); }

  char* data() { return data_; }
  const char* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  operator std::string_view() const { return std::string_view(data_, size_); }

  void append(const char* bytes, size_t n) {
    if (n > std::numeric_limits<size_t>::max() - size_) throw std::length_error("ByteBuffer");
    if (size_ + n > capacity_) {
      const size_t doubled = capacity_ > std::numeric_limits<size_t>::max() / 2 ? size_ + n : capacity_ * 2;
      Reallocate(std::max(size_ + n, doubled));
    }
    if (n > 0) std::memcpy(data_ + size_, bytes, n);
    size_ += n;
  }
  // As a string's resize: bytes added are zero.
  void resize(size_t n) {
    if (n > size_) {
      if (n > capacity_) Reallocate(n);
      std::memset(data_ + size_, 0, n - size_);
    }
    size_ = n;
  }

 private:
  // Room for `capacity` bytes, the bytes held kept.
  void Reallocate(size_t capacity) {
    char* fresh = capacity > 0 ? HugePageAllocator<char>().allocate(capacity) : nullptr;
    if (size_ > 0) std::memcpy(fresh, data_, size_);
    Free();
    data_ = fresh;
    capacity_ = capacity;
  }
  void Free() {
    if (data_ != nullptr) HugePageAllocator<char>().deallocate(data_, capacity_);
    data_ = nullptr;
    capacity_ = 0;
  }

  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace griddata

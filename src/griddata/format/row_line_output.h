#pragma once
// Row lines, each followed by CR LF, made into a buffer of fixed size that is
// handed on whenever it fills. A row too long for the buffer goes through it
// in parts, so that no row, however wide its cells, costs memory of its own
// while a file is being written.

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace griddata {

class RowLineOutput {
 public:
  // Takes what the buffer holds; false stops the output.
  using Handoff = std::function<bool(std::string_view bytes)>;
  // `buffer` holds `capacity` bytes (at least 1) and outlives this object.
  RowLineOutput(char* buffer, size_t capacity, const Handoff& handoff)
      : buffer_(buffer), capacity_(capacity), handoff_(handoff) {}

  // Adds the row line of these cells and CR LF; false once a handoff failed.
  bool Add(std::span<const std::string_view> cells);
  // Hands on what the buffer holds, if anything.
  bool Flush();
  size_t Held() const { return used_; }

  // At least the size of the row line of these cells with its CR LF, found
  // without looking into the texts: every text quoted, every byte a quote.
  static size_t MostRowLineSize(std::span<const std::string_view> cells);

 private:
  // The row line through the buffer in parts, for a row longer than it.
  bool AddInParts(std::span<const std::string_view> cells);
  bool Put(std::string_view bytes);

  char* buffer_;
  size_t capacity_;
  size_t used_ = 0;
  const Handoff& handoff_;
};

}  // namespace griddata

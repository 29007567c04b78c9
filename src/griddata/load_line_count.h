#pragma once
// How many rows a load makes: one per line of the file, counted before the
// grid changes, and refused when a row index could not hold them. Counting
// in a wider type than the rows keeps a file of 2^32 + 3 lines from passing
// as one of 3.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "griddata/grid_error.h"

namespace griddata {

inline constexpr int64_t kMaxLoadedLines = std::numeric_limits<int32_t>::max();

[[noreturn]] inline void ThrowTooManyLines(const std::string& fileName) {
  throw GridError("Too many lines in file \"" + fileName + "\"");
}

// Walks the lines of `source` (anything with bool Next(std::string_view&)),
// hands each with its index to perLine, and returns how many there were.
// More than maxLines lines (at most kMaxLoadedLines) fail with
// "Too many lines in file "<name>"" as soon as the first line too many is met.
template <class Source, class PerLine>
int32_t CountLoadedLines(Source& source, const std::string& fileName, PerLine&& perLine,
                         int64_t maxLines = kMaxLoadedLines) {
  int64_t count = 0;
  std::string_view line;
  while (source.Next(line)) {
    if (count >= maxLines) ThrowTooManyLines(fileName);
    perLine(line, static_cast<int32_t>(count));
    ++count;
  }
  return static_cast<int32_t>(count);
}

}  // namespace griddata

#pragma once
// The one exception type the grid library raises; its message is shown to the
// user exactly as it stands.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace griddata {

class GridError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "Index Out of range Cell[Col=%d Row=%d]"
[[noreturn]] void ThrowOutOfRange(int32_t col, int32_t row);

}  // namespace griddata

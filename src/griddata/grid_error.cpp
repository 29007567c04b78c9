#include "griddata/grid_error.h"

namespace griddata {

void ThrowOutOfRange(int32_t col, int32_t row) {
  throw GridError("Index Out of range Cell[Col=" + std::to_string(col) + " Row=" + std::to_string(row) + "]");
}

}  // namespace griddata

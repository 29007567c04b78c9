#pragma once
// The first of the two reads of a load over a grid that holds a big file.
// Holding the new file beside the old grid would need both in memory at once;
// instead the new file is first read in pieces, once, while the old grid
// still stands, to decide everything that could refuse it (a line with too
// many fields, too many lines, a read error) and to take what the new
// content keeps of the old grid: the texts of cells its lines do not reach
// and the written state of cells it leaves empty. Only then is the old grid
// let go and the file read whole.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "griddata/files/file_io.h"
#include "griddata/storage/string_grid.h"

namespace griddata {

struct LoadPrepass {
  // The file's stamp while it was read, std::nullopt if it changed meanwhile.
  std::optional<FileStamp> stamp;
  int32_t lines = 0;
  // The cells the load keeps as texts of their own, by CellKey order.
  StringGrid::KeptCells kept;
};

// Fails as the load itself fails on the same file, with `grid` untouched:
// "Unable to open file", "Too many lines in file", or the out-of-range error
// with Col = cols and Row = the first line of more fields.
LoadPrepass PrepassLoad(const std::string& fileName, const StringGrid& grid, int32_t cols);

}  // namespace griddata

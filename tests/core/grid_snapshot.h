#pragma once
// Everything of a grid and its colours that a load may change or must leave
// as it was, in one comparable value.

#include <cstdint>
#include <string>
#include <vector>

#include "griddata/prx448_core.h"

namespace testing_fakes {

struct GridSnapshot {
  int32_t rows = 0, cols = 0;
  std::vector<std::string> texts;
  std::vector<bool> written;
  std::vector<griddata::TGraphicsColor> colours;
  std::vector<int32_t> widths;
  bool operator==(const GridSnapshot&) const = default;
};

inline GridSnapshot Snapshot(const griddata::Tprx448Core& core) {
  GridSnapshot s;
  s.rows = core.sgData.RowCount();
  s.cols = core.sgData.ColCount();
  for (int32_t r = 0; r < s.rows; ++r) {
    for (int32_t c = 0; c < s.cols; ++c) {
      s.texts.push_back(core.sgData.Cells(c, r));
      s.written.push_back(core.sgData.IsWritten(c, r));
      s.colours.push_back(core.CellFg(c, r));
      s.colours.push_back(core.CellBg(c, r));
    }
  }
  for (int32_t c = 0; c <= griddata::kGridMaxXIndex; ++c) {
    for (int32_t r = 0; r <= griddata::kGridMaxYIndex; ++r) {
      s.colours.push_back(core.clFgG[c][r]);
      s.colours.push_back(core.clBgG[c][r]);
    }
  }
  for (int32_t c = 0; c < s.cols; ++c) s.widths.push_back(core.sgData.ColWidths(c));
  return s;
}

}  // namespace testing_fakes

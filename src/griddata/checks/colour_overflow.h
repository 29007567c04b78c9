#pragma once
// Colours of the cells beyond the fixed colour tables (rows past 25, columns
// past 15). One byte a cell, an index into a small palette whose entry 0 is
// the good colours, so a million-row column costs a megabyte; columns that no
// check reaches cost nothing.

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "griddata/checks/colours.h"

namespace griddata {

class ColourOverflow {
 public:
  using ColourPair = std::pair<TGraphicsColor, TGraphicsColor>;  // text, background
  ColourPair Get(int32_t col, int32_t row) const;
  void Set(int32_t col, int32_t row, TGraphicsColor fg, TGraphicsColor bg);
  // Rows firstRow to firstRow + bad.size() - 1 of one column at once:
  // badColours where bad[i] != 0, goodColours elsewhere; the same as Set on
  // each row in turn.
  void SetRange(int32_t col, int32_t firstRow, std::span<const uint8_t> bad, ColourPair goodColours,
                ColourPair badColours);
  // Takes now the memory that setting the good or the bad colours of rows 0
  // to rows - 1 of column col will need; changes no colour.
  void Reserve(int32_t col, int32_t rows);

 private:
  static constexpr uint8_t kRare = 255;  // look the colours up in rare_
  uint8_t PaletteIndex(ColourPair colours);
  std::vector<ColourPair> palette_ = std::vector<ColourPair>(1, ColourPair{kClFgOK, kClBgOK});
  std::vector<std::vector<uint8_t>> columns_;
  std::map<std::pair<int32_t, int32_t>, ColourPair> rare_;
};

}  // namespace griddata

#include "griddata/checks/colour_overflow.h"

#include <algorithm>

namespace griddata {

ColourOverflow::ColourPair ColourOverflow::Get(int32_t col, int32_t row) const {
  if (col < 0 || row < 0 || static_cast<size_t>(col) >= columns_.size()) return palette_[0];
  const std::vector<uint8_t>& column = columns_[static_cast<size_t>(col)];
  if (static_cast<size_t>(row) >= column.size()) return palette_[0];
  const uint8_t index = column[static_cast<size_t>(row)];
  if (index == kRare) return rare_.at({col, row});
  return palette_[index];
}

uint8_t ColourOverflow::PaletteIndex(ColourPair colours) {
  const auto it = std::find(palette_.begin(), palette_.end(), colours);
  if (it != palette_.end()) return static_cast<uint8_t>(it - palette_.begin());
  if (palette_.size() >= kRare) return kRare;
  palette_.push_back(colours);
  return static_cast<uint8_t>(palette_.size() - 1);
}

void ColourOverflow::Set(int32_t col, int32_t row, TGraphicsColor fg, TGraphicsColor bg) {
  if (static_cast<size_t>(col) >= columns_.size()) columns_.resize(static_cast<size_t>(col) + 1);
  std::vector<uint8_t>& column = columns_[static_cast<size_t>(col)];
  if (static_cast<size_t>(row) >= column.size()) column.resize(static_cast<size_t>(row) + 1, 0);
  const uint8_t index = PaletteIndex({fg, bg});
  if (index == kRare) rare_[{col, row}] = {fg, bg};
  else if (!rare_.empty()) rare_.erase({col, row});
  column[static_cast<size_t>(row)] = index;
}

void ColourOverflow::SetRange(int32_t col, int32_t firstRow, std::span<const uint8_t> bad, ColourPair goodColours,
                              ColourPair badColours) {
  if (bad.empty() || col < 0 || firstRow < 0) return;
  // Rare colours, and a palette that could fill up halfway through, take
  // the cell-by-cell way.
  if (!rare_.empty() || palette_.size() + 2 >= kRare) {
    for (size_t i = 0; i < bad.size(); ++i) {
      const ColourPair& colours = bad[i] != 0 ? badColours : goodColours;
      Set(col, firstRow + static_cast<int32_t>(i), colours.first, colours.second);
    }
    return;
  }
  if (static_cast<size_t>(col) >= columns_.size()) columns_.resize(static_cast<size_t>(col) + 1);
  std::vector<uint8_t>& column = columns_[static_cast<size_t>(col)];
  const size_t first = static_cast<size_t>(firstRow);
  if (first + bad.size() > column.size()) column.resize(first + bad.size(), 0);
  // The palette learns the two pairs in the order the rows first show them.
  const bool firstBad = bad[0] != 0;
  const auto other = std::find_if(bad.begin(), bad.end(), [&](uint8_t b) { return (b != 0) != firstBad; });
  uint8_t goodIndex = 0, badIndex = 0;
  if (firstBad) {
    badIndex = PaletteIndex(badColours);
    if (other != bad.end()) goodIndex = PaletteIndex(goodColours);
  } else {
    goodIndex = PaletteIndex(goodColours);
    if (other != bad.end()) badIndex = PaletteIndex(badColours);
  }
  uint8_t* out = column.data() + first;
  for (size_t i = 0; i < bad.size(); ++i) out[i] = bad[i] != 0 ? badIndex : goodIndex;
}

void ColourOverflow::Reserve(int32_t col, int32_t rows) {
  if (col < 0 || rows <= 0) return;
  // A column grown into reads good.
  if (static_cast<size_t>(col) >= columns_.size()) columns_.resize(static_cast<size_t>(col) + 1);
  columns_[static_cast<size_t>(col)].reserve(static_cast<size_t>(rows));
  palette_.reserve(palette_.size() + 2);
}

}  // namespace griddata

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

void ColourOverflow::Reserve(int32_t col, int32_t rows) {
  if (col < 0 || rows <= 0) return;
  // A column grown into reads good.
  if (static_cast<size_t>(col) >= columns_.size()) columns_.resize(static_cast<size_t>(col) + 1);
  columns_[static_cast<size_t>(col)].reserve(static_cast<size_t>(rows));
  palette_.reserve(palette_.size() + 2);
}

}  // namespace griddata

#pragma once
// Colour values and the fixed bounds of the colour tables.

#include <cstdint>

namespace griddata {

// A colour laid out 0x00BBGGRR: red in the lowest byte.
using TGraphicsColor = int32_t;

inline constexpr int32_t kGridMaxXIndex = 15;  // highest column of the colour tables
inline constexpr int32_t kGridMaxYIndex = 25;  // highest row of the colour tables

inline constexpr TGraphicsColor kClFgOK = 0x008000;   // green text
inline constexpr TGraphicsColor kClBgOK = 0xFFFFFF;   // on white
inline constexpr TGraphicsColor kClFgBad = 0x000000;  // black text
inline constexpr TGraphicsColor kClBgBad = 0x0000FF;  // on red

inline constexpr int RedOf(TGraphicsColor c) { return c & 0xFF; }
inline constexpr int GreenOf(TGraphicsColor c) { return (c >> 8) & 0xFF; }
inline constexpr int BlueOf(TGraphicsColor c) { return (c >> 16) & 0xFF; }

}  // namespace griddata

#pragma once
// Small conversions the grid widget's files share: cell bytes to a QString,
// and 64-bit pixel sums to the int that Qt's geometry takes.

#include <QString>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

namespace gridconv {

// Invalid UTF-8 becomes U+FFFD, as Qt decodes it.
inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Kept well inside int, so that adding a widget's size to it cannot overflow.
inline int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2)); }

}  // namespace gridconv

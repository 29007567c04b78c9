#include "griddata/checks/count_format.h"

namespace griddata {

std::string GroupThousands(int64_t n, std::string_view separator) {
  const std::string digits = std::to_string(n);
  const size_t sign = n < 0 ? 1 : 0;
  std::string grouped = digits.substr(0, sign);
  const size_t count = digits.size() - sign;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) grouped += separator;
    grouped += digits[sign + i];
  }
  return grouped;
}

std::string GroupedOrdinal(int64_t n, std::string_view separator) {
  const int64_t magnitude = n < 0 ? -(n % 100) : n % 100;
  const char* suffix = "th";
  if (magnitude < 11 || magnitude > 13) {
    switch (magnitude % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return GroupThousands(n, separator) + suffix;
}

}  // namespace griddata

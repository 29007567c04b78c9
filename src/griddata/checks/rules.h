#pragma once
// The two validation rules as plain predicates on a cell text, shared by the
// one-cell checks and the load's filling pass.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace griddata {

// The list rule's accepted values, compared in this order.
inline constexpr std::string_view kAcceptedValues[] = {"MA", "CA", "NY"};

// The length rule: at most bLen bytes.
inline bool PassesLengthRule(std::string_view text, uint8_t bLen) { return text.size() <= bLen; }

// Whether two texts of the same size hold the same bytes; byte by byte, as
// the values compared here are a few bytes long and a call would cost more.
inline bool SameBytes(const char* a, const char* b, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The list rule: exactly one of the accepted values, compared with each.
inline bool PassesListRule(std::string_view text, std::span<const std::string_view> accepted) {
  bool good = false;
  for (std::string_view value : accepted) {
    if (text.size() == value.size() && SameBytes(text.data(), value.data(), value.size())) good = true;
  }
  return good;
}
inline bool PassesListRule(std::string_view text) { return PassesListRule(text, kAcceptedValues); }

}  // namespace griddata

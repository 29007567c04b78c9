#include "griddata/checks/list_suggestion.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace griddata {

namespace {

char32_t FoldAscii(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

bool Ignored(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'.'; }

// Calls `each` with the code points of a text in turn; each byte of a
// sequence that is not valid UTF-8 on its own, as 0xDC00 + byte, so that it
// is one character that matches no letter.
template <typename Each>
void ForEachCodePoint(std::string_view text, Each each) {
  size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    size_t len = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    bool valid = len > 0 && i + len <= text.size();
    for (size_t k = 1; valid && k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      valid = (b & 0xC0) == 0x80;
      c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (c < kLeast[len] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)) valid = false;
    if (!valid) {
      each(static_cast<char32_t>(0xDC00 + b0));
      ++i;
      continue;
    }
    each(c);
    i += len;
  }
}

// Folded to ASCII lower case, with spaces and full stops left out or kept.
// Decoded straight into the one vector: the explanation of the current cell
// asks for this with every keystroke that changes its text.
std::vector<char32_t> Normal(std::string_view text, bool dropIgnored) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t c) {
    if (dropIgnored && Ignored(c)) return;
    out.push_back(FoldAscii(c));
  });
  return out;
}

// Whether `typed` is `value` with one of its characters doubled ("maa" of
// "ma").
bool OneDoubled(const std::vector<char32_t>& value, const std::vector<char32_t>& typed) {
  if (typed.size() != value.size() + 1) return false;
  size_t i = 0;
  while (i < value.size() && value[i] == typed[i]) ++i;
  // typed[i] is the extra one: it must repeat the character before it.
  if (i == 0 || typed[i] != typed[i - 1]) return false;
  return std::equal(value.begin() + static_cast<std::ptrdiff_t>(i), value.end(),
                    typed.begin() + static_cast<std::ptrdiff_t>(i) + 1);
}

// Whether `typed` is `value` with two neighbouring, different characters
// swapped ("yn" of "ny").
bool NeighboursSwapped(const std::vector<char32_t>& value, const std::vector<char32_t>& typed) {
  if (typed.size() != value.size()) return false;
  size_t i = 0;
  while (i < value.size() && value[i] == typed[i]) ++i;
  if (i + 1 >= value.size()) return false;  // equal, or only the last one differs
  if (value[i] != typed[i + 1] || value[i + 1] != typed[i]) return false;
  return std::equal(value.begin() + static_cast<std::ptrdiff_t>(i) + 2, value.end(),
                    typed.begin() + static_cast<std::ptrdiff_t>(i) + 2);
}

// The one accepted value whose normal form `fits` says yes to; none for
// none or several.
template <typename Fits>
std::optional<std::string_view> OnlyOne(std::span<const std::string_view> accepted,
                                        const std::vector<std::vector<char32_t>>& normals, Fits fits) {
  std::optional<std::string_view> found;
  for (size_t i = 0; i < accepted.size(); ++i) {
    if (!fits(normals[i])) continue;
    if (found && *found != accepted[i]) return std::nullopt;
    found = accepted[i];
  }
  return found;
}

}  // namespace

std::optional<std::string_view> SuggestAcceptedValue(std::string_view text,
                                                     std::span<const std::string_view> accepted) {
  if (text.empty()) return std::nullopt;
  const std::vector<char32_t> normal = Normal(text, true);
  // Each accepted value's normal form once, for both passes.
  std::vector<std::vector<char32_t>> normals;
  normals.reserve(accepted.size());
  for (std::string_view value : accepted) normals.push_back(Normal(value, true));
  if (!normal.empty()) {
    if (auto same = OnlyOne(accepted, normals, [&](const std::vector<char32_t>& v) { return v == normal; })) return same;
  }
  return OnlyOne(accepted, normals, [&](const std::vector<char32_t>& v) {
    return OneDoubled(v, normal) || NeighboursSwapped(v, normal);
  });
}

std::string ListRuleHint(std::string_view text, std::span<const std::string_view> accepted) {
  if (text.empty()) return "It is empty.";
  const std::vector<char32_t> folded = Normal(text, false);
  for (std::string_view value : accepted) {
    if (value != text && Normal(value, false) == folded) return "It differs from " + std::string(value) + " only in case.";
  }
  if (const auto suggestion = SuggestAcceptedValue(text, accepted)) return "Did you mean " + std::string(*suggestion) + "?";
  return {};
}

}  // namespace griddata

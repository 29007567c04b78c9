#pragma once
// Cell bytes as UTF-16 text and back, without losing a byte. Valid UTF-8
// decodes as usual; every byte that is not part of a valid UTF-8 sequence
// becomes the lone surrogate U+DC00 + byte (U+DC80 to U+DCFF), which no valid
// UTF-8 can produce, and turns back into that very byte. So an editor can hold
// a Windows-1252 text and store it again unchanged.

#include <cstdint>
#include <string>
#include <string_view>

namespace griddata {

// Code units of the kept bytes U+DC80..U+DCFF.
inline constexpr char16_t kFirstKeptByteUnit = 0xDC80;
inline constexpr char16_t kLastKeptByteUnit = 0xDCFF;

inline bool IsKeptByteUnit(char16_t unit) { return unit >= kFirstKeptByteUnit && unit <= kLastKeptByteUnit; }

std::u16string DecodeKeepingBytes(std::string_view bytes);

// The inverse of DecodeKeepingBytes. A surrogate that is neither part of a
// pair nor a kept byte has no bytes of its own and becomes U+FFFD. A first
// half followed by a second half in the kept range is a pair, as decoding
// U+10080 or U+1F480 (or typing them) gives: a text cannot tell it from a
// lone first half before a kept byte, so whatever edits a decoded text must
// not leave a lone first half in it (the cell editor's SingleLineValidator).
std::string EncodeKeepingBytes(std::u16string_view text);

}  // namespace griddata

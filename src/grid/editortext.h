#pragma once
// Cell bytes as the cell editor's text and back, byte for byte: a byte that is
// not valid UTF-8 is held as a lone surrogate (griddata/byte_exact_text.h), so
// an edit that does not touch it stores it unchanged.

#include <QString>
#include <string>
#include <string_view>

#include "griddata/editing/byte_exact_text.h"

inline QString EditorTextOf(std::string_view bytes) {
  const std::u16string text = griddata::DecodeKeepingBytes(bytes);
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string CellBytesOf(const QString& text) {
  return griddata::EncodeKeepingBytes(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}

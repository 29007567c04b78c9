#include "griddata/format/row_line_output.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "griddata/format/file_format.h"

namespace griddata {

namespace {

// Room past a row line's end that WriteRowLineByWords may write over.
constexpr size_t kSpill = 8;

// Whether any byte of a word is one that makes a text quoted: 0 to 32, '"'
// or ','. Exact for the word as a whole, not for each byte.
inline bool AnyQuotedByte(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  const uint64_t below33 = (word - kOnes * 33) & ~word & kHighs;
  const uint64_t quotes = word ^ (kOnes * '"');
  const uint64_t commas = word ^ (kOnes * static_cast<unsigned char>(kFieldSep));
  return (below33 | ((quotes - kOnes) & ~quotes & kHighs) | ((commas - kOnes) & ~commas & kHighs)) != 0;
}

// The `n` bytes at p (0 < n <= 8) as the low bytes of a word whose other
// bytes are 'a', which needs no quotes; in loads of fixed size, which cost
// less than a copy of `n` bytes.
inline uint64_t LoadUpTo8(const char* p, size_t n) {
  uint64_t word;
  if (n == 8) {
    std::memcpy(&word, p, 8);
    return word;
  }
  if (n >= 4) {
    uint32_t lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + n - 4, 4);
    word = lo | (uint64_t{hi} << ((n - 4) * 8));
  } else if (n >= 2) {
    uint16_t lo, hi;
    std::memcpy(&lo, p, 2);
    std::memcpy(&hi, p + n - 2, 2);
    word = lo | (uint64_t{hi} << ((n - 2) * 8));
  } else {
    word = static_cast<unsigned char>(*p);
  }
  const uint64_t past = ~uint64_t{0} << (n * 8);
  return (word & ~past) | (0x6161616161616161ull & past);
}

// The bytes WriteRowLine writes, most texts copied and checked for quoting
// eight bytes at a time. `out` has room for MostRowLineSize(cells) + kSpill
// bytes: each text is copied in whole words, so up to seven bytes past its
// end are written over (and then overwritten, or left past the line's end).
char* WriteRowLineByWords(char* out, std::span<const std::string_view> cells) {
  char* const start = out;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) *out++ = kFieldSep;
    const std::string_view text = cells[i];
    const char* p = text.data();
    const size_t size = text.size();
    bool quoted = false;
    for (size_t at = 0; at < size; at += 8) {
      const uint64_t word = LoadUpTo8(p + at, std::min<size_t>(8, size - at));
      std::memcpy(out + at, &word, 8);
      if (AnyQuotedByte(word)) {
        quoted = true;
        break;
      }
    }
    if (!quoted) {
      out += size;
      continue;
    }
    *out++ = '"';
    for (const char c : text) {
      if (c == '"') *out++ = '"';
      *out++ = c;
    }
    *out++ = '"';
  }
  if (out == start && cells.size() == 1) {
    *out++ = '"';
    *out++ = '"';
  }
  return out;
}

}  // namespace

size_t RowLineOutput::MostRowLineSize(std::span<const std::string_view> cells) {
  size_t size = cells.size() + 4;  // commas, CR LF, and the two quotes of an empty single cell
  for (const std::string_view text : cells) size += 2 * text.size() + 2;
  return size;
}

bool RowLineOutput::Flush() {
  if (used_ == 0) return true;
  const size_t held = used_;
  used_ = 0;
  return handoff_(std::string_view(buffer_, held));
}

bool RowLineOutput::Add(std::span<const std::string_view> cells) {
  const size_t room = MostRowLineSize(cells) + kSpill;
  if (room > capacity_ - used_) {
    if (!Flush()) return false;
    if (room > capacity_) return AddInParts(cells);
  }
  char* out = WriteRowLineByWords(buffer_ + used_, cells);
  *out++ = '\r';
  *out++ = '\n';
  used_ = static_cast<size_t>(out - buffer_);
  return true;
}

bool RowLineOutput::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t n = std::min(bytes.size(), capacity_ - used_);
    std::memcpy(buffer_ + used_, bytes.data(), n);
    used_ += n;
    bytes.remove_prefix(n);
    if (used_ == capacity_ && !Flush()) return false;
  }
  return true;
}

// The bytes WriteRowLine writes, in the same order.
bool RowLineOutput::AddInParts(std::span<const std::string_view> cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0 && !Put(std::string_view(&kFieldSep, 1))) return false;
    std::string_view text = cells[i];
    if (!NeedsQuoting(text)) {
      if (!Put(text)) return false;
      continue;
    }
    if (!Put("\"")) return false;
    // Each quote in the text is doubled: the text up to and with it, then
    // the quote once more.
    for (size_t quote; (quote = text.find('"')) != std::string_view::npos; text.remove_prefix(quote + 1)) {
      if (!Put(text.substr(0, quote + 1)) || !Put("\"")) return false;
    }
    if (!Put(text) || !Put("\"")) return false;
  }
  if (cells.size() == 1 && cells[0].empty() && !Put("\"\"")) return false;
  return Put("\r\n");
}

}  // namespace griddata

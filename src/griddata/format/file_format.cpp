#include "griddata/format/file_format.h"

#include <algorithm>
#include <cstring>

namespace griddata {

const char* LineCursor::FindFrom(const char*& cached, char byte) {
  if (cached == nullptr || (cached < pos_ && cached != end_)) {
    const void* hit = std::memchr(pos_, byte, static_cast<size_t>(end_ - pos_));
    cached = hit ? static_cast<const char*>(hit) : end_;
  }
  return cached;
}

bool LineCursor::Next(std::string_view& line) {
  if (pos_ == end_) return false;
  const char* cr = FindFrom(nextCr_, '\r');
  const char* lf = FindFrom(nextLf_, '\n');
  const char* stop = cr < lf ? cr : lf;
  line = std::string_view(pos_, static_cast<size_t>(stop - pos_));
  const char* p = stop;
  if (p < end_ && *p == '\r') ++p;
  if (p < end_ && *p == '\n') ++p;
  pos_ = p;
  return true;
}

void LinesInPieces::Feed(std::string_view piece) {
  size_t at = 0;
  if (afterCr_ && !piece.empty()) {
    afterCr_ = false;
    if (piece.front() == '\n') at = 1;
  }
  while (at < piece.size()) {
    size_t stop = at;
    while (stop < piece.size() && piece[stop] != '\r' && piece[stop] != '\n') ++stop;
    if (stop == piece.size()) {
      carry_.append(piece.substr(at));
      return;
    }
    if (carry_.empty()) {
      sink_(piece.substr(at, stop - at));
    } else {
      carry_.append(piece.substr(at, stop - at));
      sink_(carry_);
      carry_.clear();
    }
    at = stop + 1;
    if (piece[stop] == '\r') {
      if (at == piece.size()) afterCr_ = true;
      else if (piece[at] == '\n') ++at;
    }
  }
}

void LinesInPieces::Finish() {
  if (!carry_.empty()) sink_(carry_);
  carry_.clear();
  afterCr_ = false;
}

std::vector<std::string_view> SplitIntoLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  LineCursor cursor(bytes);
  std::string_view line;
  while (cursor.Next(line)) lines.push_back(line);
  return lines;
}

bool BoChomp(std::string& sSource, std::string& sDest) {
  if (sSource.empty()) return true;
  if (sSource == kEndOfLineSentinel) sSource.clear();
  const size_t p = sSource.find(kFieldSep);
  if (p == std::string::npos) {
    sDest = sSource;
    sSource.clear();
    return true;
  }
  if (p + 1 == sSource.size()) sSource += kEndOfLineSentinel;
  sDest = sSource.substr(0, p);
  sSource.erase(0, p + 1);
  return false;
}

static inline bool IsTrimmedByte(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view TrimField(std::string_view field) {
  size_t b = 0, e = field.size();
  while (b < e && IsTrimmedByte(field[b])) ++b;
  while (e > b && IsTrimmedByte(field[e - 1])) --e;
  return field.substr(b, e - b);
}

int SplitFields(std::string_view line, bool trimFields, LineFields& fields) {
  int count = 0;
  size_t pos = 0;
  while (count < kMaxFieldsPerLine) {
    const size_t comma = line.find(kFieldSep, pos);
    std::string_view field;
    if (comma == std::string_view::npos) {
      field = line.substr(pos);
      // The sentinel as the whole last field stands for an empty field.
      // The view stays inside the line, so its position can still be taken.
      if (field == kEndOfLineSentinel) field = field.substr(0, 0);
      fields[count++] = trimFields ? TrimField(field) : field;
      break;
    }
    field = line.substr(pos, comma - pos);
    fields[count++] = trimFields ? TrimField(field) : field;
    pos = comma + 1;
  }
  return count;
}

namespace {

// One flag bit (the top bit of the byte) for every zero byte of a word, and
// none for any other byte.
inline uint64_t ZeroBytes(uint64_t word) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  return ~(((word & kLow7) + kLow7) | word | kLow7);
}

// The flags of ZeroBytes as eight bits, bit k for byte k.
inline uint64_t FlagBits(uint64_t flags) { return ((flags >> 7) * 0x0102040810204080ull) >> 56; }

// Up to eight bytes as a word, in memory order; bytes past `size` read 0xFF,
// neither a comma nor a NUL.
inline uint64_t LoadWord(const char* p, size_t size) {
  uint64_t word = ~uint64_t{0};
  if (size >= 8) {
    std::memcpy(&word, p, 8);  // one load
  } else {
    std::memcpy(&word, p, size);
  }
  return word;
}

}  // namespace

int SplitCells(std::string_view line, LineFields& cells) {
  constexpr uint64_t kCommas = 0x0101010101010101ull * static_cast<unsigned char>(kFieldSep);
  int count = 0;
  size_t pos = 0;
  uint64_t nul = 0;
  const char* const p = line.data();
  const size_t size = line.size();
  auto takeFieldBefore = [&](size_t comma) {
    cells[static_cast<size_t>(count++)] = TrimField(line.substr(pos, comma - pos));
    pos = comma + 1;
    return count == kMaxFieldsPerLine;
  };
  // Fields are short, so a search per field would cost more in calls and
  // mispredicted branches than in bytes: the commas of 64 bytes at a time
  // are gathered into one mask, eight bytes a step, and then taken in turn.
  bool full = false;
  for (size_t from = 0; from < size && !full; from += 64) {
    const size_t to = std::min(size, from + 64);
    uint64_t commas = 0;
    for (size_t at = from; at < to; at += 8) {
      const uint64_t word = LoadWord(p + at, to - at);
      nul |= ZeroBytes(word);
      commas |= FlagBits(ZeroBytes(word ^ kCommas)) << (at - from);
    }
    for (; commas != 0 && !full; commas &= commas - 1) {
      full = takeFieldBefore(from + static_cast<size_t>(__builtin_ctzll(commas)));
    }
  }
  if (!full) {
    std::string_view last = line.substr(pos);
    if (last == kEndOfLineSentinel) last = last.substr(0, 0);
    cells[static_cast<size_t>(count++)] = TrimField(last);
  }
  if (nul != 0) {
    for (int k = 0; k < count; ++k) {
      std::string_view& cell = cells[static_cast<size_t>(k)];
      const void* at = cell.empty() ? nullptr : std::memchr(cell.data(), '\0', cell.size());
      if (at != nullptr) cell = cell.substr(0, static_cast<size_t>(static_cast<const char*>(at) - cell.data()));
    }
  }
  return count;
}

int CountFields(std::string_view line, int limit) {
  int count = 1;
  const char* p = line.data();
  const char* end = p + line.size();
  while (count < limit) {
    const void* comma = std::memchr(p, kFieldSep, static_cast<size_t>(end - p));
    if (!comma) break;
    ++count;
    p = static_cast<const char*>(comma) + 1;
  }
  return count;
}

bool NeedsQuoting(std::string_view text) {
  for (char c : text) {
    if (IsTrimmedByte(c) || c == '"' || c == kFieldSep) return true;
  }
  return false;
}

char* WriteRowLine(char* out, std::span<const std::string_view> cells) {
  char* const start = out;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) *out++ = kFieldSep;
    const std::string_view text = cells[i];
    if (!NeedsQuoting(text)) {
      if (!text.empty()) std::memcpy(out, text.data(), text.size());
      out += text.size();
      continue;
    }
    *out++ = '"';
    for (char c : text) {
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

void AppendRowLine(std::string& out, std::span<const std::string_view> cells) {
  const size_t at = out.size();
  out.resize(at + RowLineSize(cells));
  WriteRowLine(out.data() + at, cells);
}

size_t RowLineSize(std::span<const std::string_view> cells) {
  size_t size = cells.empty() ? 0 : cells.size() - 1;  // the commas
  for (const std::string_view text : cells) {
    size += text.size();
    if (NeedsQuoting(text)) size += 2 + static_cast<size_t>(std::count(text.begin(), text.end(), '"'));
  }
  if (size == 0 && cells.size() == 1) size = 2;
  return size;
}

std::string MakeRowLine(const std::vector<std::string>& cells) {
  std::vector<std::string_view> views(cells.begin(), cells.end());
  std::string line;
  AppendRowLine(line, views);
  return line;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace griddata

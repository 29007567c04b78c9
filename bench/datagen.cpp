#include "datagen.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace bench {

namespace {

// splitmix64: small, fast and defined by its own code, so the output does not
// depend on the standard library's distributions.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 to n - 1.
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>((Next() >> 32) * n >> 32); }
  bool Percent(uint32_t p) { return Below(100) < p; }

 private:
  uint64_t state_;
};

constexpr std::array<std::string_view, 12> kFirstNames = {
    "Anna", "Ben", "Carla", "David", "Emma", "Frank", "Grace", "Henry", "Iris", "Jack", "Kate", "Liam"};
constexpr std::array<std::string_view, 8> kNonAsciiNames = {
    "Zoë", "Müller", "José", "Françoise", "Łukasz", "Ελένη", "Дмитрий", "陳大文"};
constexpr std::array<std::string_view, 3> kGoodStates = {"MA", "CA", "NY"};
constexpr std::array<std::string_view, 10> kBadStates = {"TX", "ma", "Ma", "", "MAX", "N Y", "FL", "ca", "M", "NYC"};
constexpr std::array<std::string_view, 6> kNonAsciiWords = {"Straße", "café", "naïve", "Ærø", "€uro", "Øre"};
constexpr std::array<std::string_view, 8> kWords = {"red",   "green", "blue",  "north",
                                                    "south", "order", "stock", "return"};

void AppendNumber(std::string& out, uint64_t n, int minDigits) {
  char buf[24];
  int len = 0;
  do {
    buf[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 || len < minDigits);
  while (len > 0) out += buf[--len];
}

void AppendLetters(std::string& out, Rng& rng, int count) {
  for (int i = 0; i < count; ++i) out += static_cast<char>('a' + rng.Below(26));
}

void AppendLine(std::string& out, Rng& rng, int64_t index) {
  const bool padded = rng.Percent(3);  // spaces around the fields, trimmed on load
  auto sep = [&] { out += padded ? " , " : ","; };

  // 0: a name and a number; now and then a non-ASCII name.
  if (padded) out += ' ';
  if (rng.Percent(4)) {
    out += kNonAsciiNames[rng.Below(kNonAsciiNames.size())];
    if (rng.Percent(50)) AppendNumber(out, static_cast<uint64_t>(index), 1);  // distinct texts
  } else {
    out += kFirstNames[rng.Below(kFirstNames.size())];
    AppendNumber(out, rng.Below(1000), 1);
  }
  sep();
  // 1: the list-checked column, about one cell in eight bad.
  if (rng.Percent(12)) out += kBadStates[rng.Below(kBadStates.size())];
  else out += kGoodStates[rng.Below(kGoodStates.size())];
  sep();
  // 2: the length-checked column, 6 to 14 bytes, some multi-byte.
  if (rng.Percent(5)) {
    out += kNonAsciiWords[rng.Below(kNonAsciiWords.size())];
    AppendLetters(out, rng, static_cast<int>(rng.Below(6)));
  } else {
    AppendLetters(out, rng, 6 + static_cast<int>(rng.Below(9)));
  }
  const uint32_t fieldsLeft = rng.Percent(2) ? 2 + rng.Below(3) : 4;  // a few short lines
  // 3: a quantity.
  if (fieldsLeft >= 1) {
    sep();
    AppendNumber(out, rng.Below(100000), 1);
  }
  // 4: a date.
  if (fieldsLeft >= 2) {
    sep();
    AppendNumber(out, 2000 + rng.Below(25), 4);
    out += '-';
    AppendNumber(out, 1 + rng.Below(12), 2);
    out += '-';
    AppendNumber(out, 1 + rng.Below(28), 2);
  }
  // 5: an amount.
  if (fieldsLeft >= 3) {
    sep();
    AppendNumber(out, rng.Below(10000), 1);
    out += '.';
    AppendNumber(out, rng.Below(100), 2);
  }
  // 6: free text of 0 to 3 words, sometimes empty.
  if (fieldsLeft >= 4) {
    sep();
    const uint32_t words = rng.Below(4);
    for (uint32_t w = 0; w < words; ++w) {
      if (w > 0) out += ' ';
      out += rng.Percent(3) ? kNonAsciiWords[rng.Below(kNonAsciiWords.size())] : kWords[rng.Below(kWords.size())];
    }
  }
  if (padded) out += ' ';
  out += "\r\n";
}

}  // namespace

std::string GenerateData(int64_t lines, uint64_t seed) {
  Rng rng(seed);
  std::string out;
  out.reserve(static_cast<size_t>(lines) * 64);
  for (int64_t i = 0; i < lines; ++i) AppendLine(out, rng, i);
  return out;
}

bool WriteDataFile(const std::string& path, int64_t lines, uint64_t seed) {
  const std::string text = GenerateData(lines, seed);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace bench

#pragma once
// A failed check prints what was expected and aborts, which libFuzzer reports
// as a crash and keeps the input that caused it.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#define FUZZ_CHECK(cond)                                                              \
  do {                                                                                \
    if (!(cond)) {                                                                    \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

namespace fuzzcheck {

inline bool HasNul(std::string_view s) { return s.find('\0') != std::string_view::npos; }

inline bool IsTrimByte(char c) { return static_cast<unsigned char>(c) <= 32; }

// The text a cell keeps of what is written into it.
inline std::string_view UpToNul(std::string_view s) { return s.substr(0, s.find('\0')); }

// Lines by the reading rules, one byte at a time: up to the next CR or LF,
// then skip one CR, then one LF.
inline std::vector<std::string_view> ReferenceLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t j = i;
    while (j < bytes.size() && bytes[j] != '\r' && bytes[j] != '\n') ++j;
    lines.push_back(bytes.substr(i, j - i));
    if (j < bytes.size() && bytes[j] == '\r') ++j;
    if (j < bytes.size() && bytes[j] == '\n') ++j;
    i = j;
  }
  return lines;
}

}  // namespace fuzzcheck

// Cell bytes to editor text and back: valid UTF-8 decodes as usual, every
// other byte survives the round trip as a lone surrogate.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "griddata/editing/byte_exact_text.h"

using griddata::DecodeKeepingBytes;
using griddata::EncodeKeepingBytes;

TEST(ByteExactText, DecodesValidUtf8AndKeepsEveryOtherByte) {
  const struct {
    const char* what;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"empty", "", u""},
      {"ASCII", "MA, x", u"MA, x"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600"},
      {"Windows-1252 letter", "La Ca\xF1" "ada", u"La Ca\xDCF1" "ada"},
      {"stray continuation byte", "a\x80" "b", u"a\xDC80" "b"},
      {"sequence cut short", "\xE2\x82" "x", u"\xDCE2\xDC82x"},
      {"sequence cut by the end", "x\xF0\x9F\x98", u"x\xDCF0\xDC9F\xDC98"},
      {"overlong slash", "\xC0\xAF", u"\xDCC0\xDCAF"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF"},
      {"encoded surrogate", "\xED\xB2\x80", u"\xDCED\xDCB2\xDC80"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
      {"bytes F5 to FF", "\xF5\xFF", u"\xDCF5\xDCFF"},
      {"valid after invalid", "\xFF\xC3\xA9", u"\xDCFF\u00E9"},
      {"pair whose second half is in the kept range", "\xF0\x9F\x92\x80\x80", u"\U0001F480\xDC80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeKeepingBytes(c.bytes), c.text) << c.what;
    EXPECT_EQ(EncodeKeepingBytes(c.text), c.bytes) << c.what;
  }
}

TEST(ByteExactText, AnyBytesComeBackUnchanged) {
  std::mt19937 rng(11);
  for (int i = 0; i < 2000; ++i) {
    std::string bytes(rng() % 12, '\0');
    for (char& b : bytes) b = static_cast<char>(1 + rng() % 255);
    ASSERT_EQ(EncodeKeepingBytes(DecodeKeepingBytes(bytes)), bytes) << ::testing::PrintToString(bytes);
  }
}

TEST(ByteExactText, SurrogatesWithoutBytesOfTheirOwnBecomeReplacementMarks) {
  const struct {
    const char* what;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {"lone high surrogate", u"a\xD800" "b", "a\xEF\xBF\xBD" "b"},
      {"high surrogate at the end", u"a\xDBFF", "a\xEF\xBF\xBD"},
      {"low surrogate below the kept bytes", u"\xDC41", "\xEF\xBF\xBD"},
      {"low surrogate above the kept bytes", u"\xDD00", "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeKeepingBytes(c.text), c.bytes) << c.what;
}

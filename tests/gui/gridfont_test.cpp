// The grid font's widths: AutoSizeColumns through GridFontMeasure, with its
// per-character fast path for plain ASCII, must give exactly the widths that
// QFontMetrics::horizontalAdvance gives for the same font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <string>
#include <vector>

#include "griddata/storage/string_grid.h"
#include "grid/gridfont.h"

namespace {

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = {
      "a", "MA", "CA", "NY", "TX", "Hello World", "iiiiiiiiii", "WWWWWWWWWW", "  spaced  ", " ",
      "0123456789", "1234.56", "2024-01-31", "~!@#$%^&*()_+{}|:<>?`-=[]\\;',./\"",
      // Pairs a kerning font would move closer, and ligature candidates.
      "AV", "To", "Wa", "LT", "Yo", "office", "fflfi", "AVAVAVAVAVAVAVAVAVAV",
      std::string(200, 'm'), std::string(333, 'l') + "x",
      // Multi-byte texts go the slow way and must match as well.
      "Zoë", "Müller", "José", "Françoise", "Łukasz", "Ελένη", "Дмитрий", "陳大文", "Straße", "café", "naïve",
      "Ærø", "€uro", "e\xCC\x81t\xC3\xA9", "a\tb", "tab\t", "\xF0\x9F\x98\x80 smile"};
  return texts;
}

int AdvanceOf(const QFontMetrics& metrics, const std::string& text) {
  return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// The grid fonts to try: the default and a few sizes that give fractional
// advances, so that the rounding of the fast path is put to the test.
std::vector<QFont> Fonts() {
  std::vector<QFont> fonts;
  const QFont base = QApplication::font();
  fonts.push_back(MakeGridFont(base));
  for (double points : {7.5, 9.0, 10.5, 11.0, 13.3}) {
    QFont f(base);
    f.setPointSizeF(points);
    fonts.push_back(MakeGridFont(f));
  }
  QFont bold(base);
  bold.setBold(true);
  fonts.push_back(MakeGridFont(bold));
  QFont pixels(base);
  pixels.setPixelSize(15);
  fonts.push_back(MakeGridFont(pixels));
  return fonts;
}

std::string Describe(const QFont& font) { return font.toString().toStdString(); }

TEST(GridFont, EachTextAloneGetsItsHorizontalAdvancePlusMargin) {
  for (const QFont& font : Fonts()) {
    const QFontMetrics metrics(font);
    GridFontMeasure measure(font);
    for (const std::string& text : Texts()) {
      griddata::StringGrid grid(1, 1);
      grid.SetTextMeasure(&measure);
      grid.SetCells(0, 0, text);
      grid.AutoSizeColumns();
      const int expected = AdvanceOf(metrics, text);
      EXPECT_EQ(grid.ColWidths(0), expected == 0 ? griddata::StringGrid::DefaultColWidth : expected + 8)
          << "text \"" << text << "\" in " << Describe(font);
    }
  }
}

TEST(GridFont, ColumnGetsTheWidestAdvanceOfItsTexts) {
  // The texts in several orders and columns, so that the fast path's
  // skipping of texts that cannot be wider is exercised too.
  const std::vector<std::string>& texts = Texts();
  const int32_t cols = 5;
  const auto rows = static_cast<int32_t>(texts.size());
  for (const QFont& font : Fonts()) {
    const QFontMetrics metrics(font);
    GridFontMeasure measure(font);
    griddata::StringGrid grid(cols, rows);
    grid.SetTextMeasure(&measure);
    std::vector<int> widest(cols, 0);
    for (int32_t c = 0; c < cols; ++c) {
      for (int32_t r = 0; r < rows; ++r) {
        // Column c holds every c-th text (column 0 all of them), rotated by c.
        if (c > 0 && r % (c + 1) != 0) continue;
        const std::string& text = texts[static_cast<size_t>((r * (c + 1) + c) % rows)];
        grid.SetCells(c, r, text);
        widest[static_cast<size_t>(c)] = std::max(widest[static_cast<size_t>(c)], AdvanceOf(metrics, text));
      }
    }
    grid.AutoSizeColumns();
    for (int32_t c = 0; c < cols; ++c) {
      EXPECT_EQ(grid.ColWidths(c), widest[static_cast<size_t>(c)] + 8) << "column " << c << " in " << Describe(font);
    }
  }
}

TEST(GridFont, FastAdvancesSumToHorizontalAdvanceOfEveryPrintableAsciiPair) {
  // Every pair of printable ASCII characters: no kerning and no ligature may
  // make the drawn text narrower or wider than the sum of its advances.
  for (const QFont& font : Fonts()) {
    const QFontMetrics metrics(font);
    GridFontMeasure measure(font);
    std::array<int32_t, 128> advances{};
    ASSERT_TRUE(measure.AsciiAdvances(advances));
    for (int a = 32; a < 127; ++a) {
      for (int b = 32; b < 127; ++b) {
        const std::string text{static_cast<char>(a), static_cast<char>(b), static_cast<char>(a)};
        const int64_t sum = 2 * advances[static_cast<size_t>(a)] + advances[static_cast<size_t>(b)];
        ASSERT_EQ((sum + 32) >> 6, AdvanceOf(metrics, text)) << "text \"" << text << "\" in " << Describe(font);
      }
    }
  }
}

TEST(GridFont, MeasureOfAnyTextIsItsHorizontalAdvance) {
  for (const QFont& font : Fonts()) {
    const QFontMetrics metrics(font);
    GridFontMeasure measure(font);
    for (const std::string& text : Texts()) EXPECT_EQ(measure.TextWidth(text), AdvanceOf(metrics, text)) << text;
  }
}

TEST(GridFont, GridFontNeitherShapesNorKerns) {
  const QFont font = MakeGridFont(QApplication::font());
  EXPECT_TRUE(font.styleStrategy() & QFont::PreferNoShaping);
  EXPECT_FALSE(font.kerning());
  EXPECT_EQ(font.family(), QApplication::font().family());
}

}  // namespace

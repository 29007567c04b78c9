#include "grid/gridfont.h"

#include <QFontMetricsF>
#include <QString>
#include <cmath>

QFont MakeGridFont(const QFont& base) {
  QFont font(base);
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  font.setKerning(false);
  return font;
}

GridFontMeasure::GridFontMeasure(const QFont& font) : font_(font), metrics_(font) {}

int32_t GridFontMeasure::TextWidth(std::string_view utf8) {
  return metrics_.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

bool GridFontMeasure::AsciiAdvances(std::array<int32_t, 128>& advances64) {
  const QFontMetricsF exact(font_);
  advances64.fill(0);
  for (int c = 32; c < 127; ++c) {
    advances64[static_cast<size_t>(c)] = static_cast<int32_t>(std::lround(exact.horizontalAdvance(QChar(c)) * 64.0));
  }
  return true;
}

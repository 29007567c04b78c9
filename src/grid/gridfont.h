#pragma once
// The grid's font and how wide a text is in it. The font is set not to shape
// and not to kern, so a text of simple characters is exactly the sum of its
// characters' advances; painting uses the same font, so what is measured is
// what is drawn.

#include <QFont>
#include <QFontMetrics>

#include "griddata/interfaces.h"

QFont MakeGridFont(const QFont& base);

class GridFontMeasure : public griddata::ITextMeasure {
 public:
  explicit GridFontMeasure(const QFont& font);
  int32_t TextWidth(std::string_view utf8) override;
  bool AsciiAdvances(std::array<int32_t, 128>& advances64) override;

 private:
  QFont font_;
  QFontMetrics metrics_;
};

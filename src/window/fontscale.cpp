#include "window/fontscale.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QScreen>
#include <algorithm>

namespace {

QFont DesignFont() {
#ifdef Q_OS_WIN
  const QFont segoe(QStringLiteral("Segoe UI"), 9);
  if (QFontInfo(segoe).family() == segoe.family()) return segoe;
  return QFont(QFontInfo(QApplication::font()).family(), 9);
#else
  return QFont(QStringLiteral("Sans Serif"), 9);
#endif
}

// Measured on a 96 DPI image, so the design height is the same on every screen.
double DesignFontHeight() {
  QImage device(1, 1, QImage::Format_RGB32);
  const int dotsPerMeter = 3780;  // 96 DPI
  device.setDotsPerMeterX(dotsPerMeter);
  device.setDotsPerMeterY(dotsPerMeter);
  return QFontMetricsF(DesignFont(), &device).height();
}

}  // namespace

double FontScale(const QWidget& widget) {
  const double ratio = QFontMetricsF(widget.font(), &widget).height() / DesignFontHeight();
  // Font heights are not exact to the last bit; a hair above 1 is the design font.
  return ratio > 1.001 ? ratio : 1.0;
}

void ScaleToFont(QWidget& window) {
  const double s = FontScale(window);
  if (s == 1.0) {
    KeepOnScreen(window);
    return;
  }
  // Each edge is rounded on its own, so controls that met still meet.
  const auto at = [s](int v) { return qRound(v * s); };
  const auto scaled = [&](const QRect& r) {
    return QRect(QPoint(at(r.left()), at(r.top())), QPoint(at(r.left() + r.width()) - 1, at(r.top() + r.height()) - 1));
  };
  for (QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    control->setGeometry(scaled(control->geometry()));
  }
  window.resize(at(window.width()), at(window.height()));
  window.move(at(window.x()), at(window.y()));
  KeepOnScreen(window);
}

void KeepOnScreen(QWidget& window) {
  // The screen's area is in device-independent pixels, as the window's
  // geometry is, so a high-DPI scale (QT_FONT_DPI=144) is already in both.
  const QScreen* screen = window.screen();
  if (screen != nullptr) window.move(KeptOnScreen(window.geometry(), screen->availableGeometry()).topLeft());
}

QRect KeptOnScreen(const QRect& window, const QRect& available) {
  const auto fit = [](int start, int length, int areaStart, int areaLength) {
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
  };
  return QRect(fit(window.x(), window.width(), available.x(), available.width()),
               fit(window.y(), window.height(), available.y(), available.height()), window.width(), window.height());
}

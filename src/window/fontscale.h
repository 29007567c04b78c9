#pragma once
// The window description's positions and sizes are design pixels: pixels for
// the design font on a 96 DPI screen. The design font is the desktop's usual
// user-interface font at 9 points: on Linux Qt's own default (Sans Serif), on
// Windows Segoe UI, or where a Windows has no Segoe UI (Wine) its message
// font's family. Under a larger font (a desktop's font setting, a high-DPI screen)
// the stored layout would cut the button captions, so it grows with the font.

#include <QRect>
#include <QWidget>

// How much larger the widget's font is than the design font, by the ratio of
// their heights; 1 when it is not larger.
double FontScale(const QWidget& widget);

// Scales the window's size and position and the geometry of each of its
// controls by FontScale; at the design font nothing is scaled. A window
// that would reach past its screen, scaled or not (a high-DPI screen scales
// through the device pixel ratio, not here), is moved back onto it.
void ScaleToFont(QWidget& window);

// Moves the window left and up just enough to lie on its screen.
void KeepOnScreen(QWidget& window);

// The window's rectangle moved left and up just enough to lie inside the
// available area; a window larger than the area starts at its top left.
QRect KeptOnScreen(const QRect& window, const QRect& available);

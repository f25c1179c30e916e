// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every window of the suite shares in looks: layouts designed in twips,
// the installed faces standing in for the classic ones, and icons drawn at
// every size a desktop asks for.

#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QRect>

#include <array>
#include <functional>

class QPainter;

namespace varnel {

// Layouts are designed in twips, 15 to a pixel; rounded to the nearest pixel.
inline constexpr int kTwipsPerPixel = 15;
constexpr int Twips(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
constexpr QRect TwipRect(int x, int y, int width, int height) {
  return {Twips(x), Twips(y), Twips(width), Twips(height)};
}

// DejaVu faces, with the generic hint as fallback where they are missing.
QFont SansFont(qreal points, QFont::Stretch stretch = QFont::Unstretched);
QFont SerifFont(qreal points);
QFont FixedFont(qreal points);

// The sizes every program icon is drawn at (hicolor sizes up to 256).
inline constexpr std::array<int, 7> kIconSizes = {16, 24, 32, 48, 64, 128, 256};

// An icon drawn by `draw` on a square canvas of `designSide` units, scaled to
// each size asked for (kIconSizes for the desktop's files) so large icons
// stay sharp; a size is drawn the first time it is asked for.
QIcon DrawnIcon(qreal designSide, const std::function<void(QPainter&)>& draw);

// WCAG 2 relative luminance (0 black .. 1 white) and contrast ratio
// (1:1 .. 21:1); body text needs at least kMinimumTextContrast.
inline constexpr double kMinimumTextContrast = 4.5;
double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever reads better on `background`.
QColor ReadableTextOn(const QColor& background);

// Sets `background` for `role` (Window, Base or Button) and, with it, the text
// role drawn over it (WindowText, Text or ButtonText), in every colour group.
// A window that sets only the background shows the desktop theme's text
// colour on it: white on a light box under a dark theme.
void PaintBackground(QPalette& palette, QPalette::ColorRole role, const QColor& background);

// The keyboard focus as the suite's style draws it (focus_ring.h): a black
// and a white line just inside `area`, so one of them stands out on any
// picture or theme.
void DrawFocusRing(QPainter& painter, const QRect& area);

}  // namespace varnel

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window layouts are designed in twips for the classic sans and serif faces;
// these map them to pixels and to the installed faces.

#include <QFont>

namespace varnel {

constexpr int Twips(int twips) { return twips / 15; }

// Semi-condensed, so that captions fit the widths they were laid out for.
inline QFont SansFont(qreal points) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setStretch(QFont::SemiCondensed);
  font.setPointSizeF(points);
  return font;
}

inline QFont SerifFont(qreal points) {
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(points);
  return font;
}

}  // namespace varnel

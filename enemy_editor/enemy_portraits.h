// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our own drawings of the 194 enemies and the program icon.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace varnel {

// The side every portrait is designed at (four times the gallery's).
inline constexpr int kPortraitDesignSide = 144;

// The portrait of roster entry `entry`, drawn `side` pixels square (the
// design size by default). Entries 8, 9 and 10 are the three parts of one
// larger picture.
QPixmap EnemyPortrait(int entry, int side = kPortraitDesignSide);

// 0, 1 or 2: the place, left to right, of entry `entry` among the three
// parts of the composite picture; -1 for every other entry.
int CompositePart(int entry);

// The gallery size of an entry's picture: 36 px square, except the parts
// of the composite picture.
QSize EnemyPictureSize(int entry);

// The program's icon, drawn at every icon size.
QIcon VarnelIcon();

}  // namespace varnel

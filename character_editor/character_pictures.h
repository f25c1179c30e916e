// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our own drawings for the character editor: the seven portraits, the two
// faces of the toggle strip and the window icon. Nothing comes from the game.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace varnel {

inline constexpr int kPortraitSide = 96;  // 1440 twips

// Each character in its own colour, with its own silhouette and initial.
QPixmap CharacterPortrait(int character);

// The strip at the window's right edge: an arrow outwards while the item
// pane is hidden, inwards while it shows.
QPixmap ToggleStripPicture(bool ticked, QSize size);

QIcon CharacterEditorIcon();

}  // namespace varnel

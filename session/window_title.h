// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which image a window has open, in its title bar as desktops show it: the
// caption, then the file name. The folder is in the About box.

#include <QString>

namespace varnel {

// "Varnel — game.smc"; just `caption` without an image.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): caption, then image, as the title shows them
QString WindowTitle(const QString& caption, const QString& imagePath);

// The folder of `path` as a list shows it: the home folder as "~".
QString ShownFolder(const QString& path);

}  // namespace varnel

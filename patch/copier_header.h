// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 512-byte copier header some images begin with, taken off and put on.
// Patches are made on the game data alone, so one patch serves both kinds
// of image; the kind follows the core's size rule (HeaderKindForSize).

#include "result.h"
#include "rom_image.h"

#include <QByteArray>
#include <QByteArrayView>

namespace varnel {

// The unit of a copier header's size field: 8 KiB.
inline constexpr qsizetype kCopierSizeUnit = 0x2000;

// How many bytes of copier header an image of `imageSize` bytes begins
// with: kCopierHeaderSize, or 0 for a headerless one.
qsizetype CopierHeaderLength(qsizetype imageSize);

// The game data of `image`, of either kind: the bytes after its copier
// header, as a view into `image`. Fails for an image too short to hold the
// header its size calls for.
Result<QByteArrayView> GameDataOf(QByteArrayView image);

// A new copier header for `gameSize` bytes of game data.
QByteArray NewCopierHeader(qsizetype gameSize);

// What an image of `image`'s kind holds before `gameSize` bytes of game
// data: nothing for a headerless image, else `image`'s copier header, kept
// byte for byte but for its size field when the size changes. `image` must
// hold its header (GameDataOf succeeds).
QByteArray HeaderBefore(QByteArrayView image, qsizetype gameSize);

// An image of `image`'s kind that holds `gameData` in place of its own:
// `gameData` itself for a headerless image, else behind `image`'s copier
// header, kept byte for byte but for its size field when the size changes.
// `image` must hold its header (GameDataOf succeeds).
QByteArray WithGameData(QByteArrayView image, QByteArrayView gameData);

// The image without its copier header; fails for a headerless one.
Result<QByteArray> StripCopierHeader(QByteArrayView image);
// The image behind a new copier header; fails for one that has a header.
Result<QByteArray> AddCopierHeader(QByteArrayView image);

}  // namespace varnel

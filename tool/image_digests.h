// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The CRC-32 and SHA-1 of an image as patch readmes quote them: of the
// whole file, and of the game data without a copier header.

#include <QByteArrayView>
#include <QString>

namespace varnel::tool {

struct ImageDigests {
  bool headered = false;  // the game data is not the whole file
  QString fileCrc32;      // "2D206BF7", as readmes write it
  QString fileSha1;       // 40 lowercase hex digits, as sha1sum prints it
  QString gameCrc32;      // the same as the file's for a headerless image
  QString gameSha1;
};

// Both digests of `image`, the whole file as read, with no copy of it.
ImageDigests DigestsOf(QByteArrayView image);

}  // namespace varnel::tool

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_digests.h"

#include "copier_header.h"
#include "crc32.h"
#include "patch_text.h"

#include <QCryptographicHash>

namespace varnel::tool {
namespace {

QString Sha1Text(QByteArrayView bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

}  // namespace

ImageDigests DigestsOf(QByteArrayView image) {
  ImageDigests digests;
  digests.fileCrc32 = CrcText(Crc32(image));
  digests.fileSha1 = Sha1Text(image);
  // A file too short for the header its size calls for has no game data
  // apart from itself.
  const Result<QByteArrayView> game = GameDataOf(image);
  digests.headered = game.ok() && game->size() != image.size();
  if (!digests.headered) {
    digests.gameCrc32 = digests.fileCrc32;
    digests.gameSha1 = digests.fileSha1;
    return digests;
  }
  digests.gameCrc32 = CrcText(Crc32(*game));
  digests.gameSha1 = Sha1Text(*game);
  return digests;
}

}  // namespace varnel::tool

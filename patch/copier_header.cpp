// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "copier_header.h"

#include "patch_text.h"

namespace varnel {
namespace {

constexpr qsizetype kHeaderSize = kCopierHeaderSize;

// Bytes 0 and 1: the game data's size in 8 KiB units, low byte first. This
// is the one field the copiers' headers (Super Magicom, Super Wild Card,
// Pro Fighter) share; their other bytes are mode flags and signatures that
// differ between them and that emulators and patchers ignore. Zeros there
// read as "one file, no special mode" to the copiers that look.
void SetSizeField(QByteArray& header, qsizetype gameSize) {
  const qsizetype units = qMin<qsizetype>((gameSize + kCopierSizeUnit - 1) / kCopierSizeUnit, 0xFFFF);
  header[0] = char(units & 0xFF);
  header[1] = char(units >> 8);
}

}  // namespace

qsizetype CopierHeaderLength(qsizetype imageSize) {
  return HeaderKindForSize(imageSize) == HeaderKind::Copier ? kHeaderSize : 0;
}

Result<QByteArrayView> GameDataOf(QByteArrayView image) {
  const qsizetype header = CopierHeaderLength(image.size());
  if (image.size() < header) {
    return Fail(QStringLiteral("The image is too short to hold its copier header: it holds %1.")
                    .arg(ByteCount(image.size())));
  }
  return image.sliced(header);
}

QByteArray NewCopierHeader(qsizetype gameSize) {
  QByteArray header(kHeaderSize, '\0');
  SetSizeField(header, gameSize);
  return header;
}

QByteArray HeaderBefore(QByteArrayView image, qsizetype gameSize) {
  const qsizetype header = qMin(CopierHeaderLength(image.size()), image.size());
  QByteArray bytes = image.first(header).toByteArray();
  if (header == kHeaderSize && image.size() - header != gameSize) SetSizeField(bytes, gameSize);
  return bytes;
}

QByteArray WithGameData(QByteArrayView image, QByteArrayView gameData) {
  QByteArray result = HeaderBefore(image, gameData.size());
  result.reserve(result.size() + gameData.size());
  result.append(gameData);
  return result;
}

Result<QByteArray> StripCopierHeader(QByteArrayView image) {
  if (CopierHeaderLength(image.size()) == 0) {
    return Fail(QStringLiteral("The image has no copier header to strip: its size, %1, is a whole "
                               "number of 32 KiB banks.")
                    .arg(ByteCount(image.size())));
  }
  Result<QByteArrayView> game = GameDataOf(image);
  if (!game) return Fault{game.message()};
  return game->toByteArray();
}

Result<QByteArray> AddCopierHeader(QByteArrayView image) {
  if (CopierHeaderLength(image.size()) != 0) {
    return Fail(QStringLiteral("The image already has a copier header: its size, %1, is not a whole "
                               "number of 32 KiB banks.")
                    .arg(ByteCount(image.size())));
  }
  return NewCopierHeader(image.size()) + image.toByteArray();
}

}  // namespace varnel

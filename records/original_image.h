// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clean image of the game kept beside a hack, to say which values the
// hack changed and to put one back. It is read once, whole, in one bracket
// for reading only: never written, never locked for writing, and a journal
// beside it is not recovered but refused. Only an image of the same game and
// size as the hack is taken; its header kind may differ (offsets are
// RomOffsets either way).

#include "open_image.h"
#include "record_table.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace varnel {

class OriginalImage {
 public:
  // Opens `path` as the original of `hack` (whose header is read through
  // its own bracket). Refused, with the reason: unreadable, the hack
  // itself, another game (internal title), another size of game data.
  static Result<OriginalImage> Open(const QString& path, OpenImage& hack);

  const QString& path() const { return path_; }
  HeaderKind header() const { return header_; }
  // When the original's own internal checksum is wrong: a sentence saying
  // so (it is still compared); empty when it is right.
  const QString& checksumNote() const { return checksumNote_; }

  // The byte at `at`, as a hack's offsets count; 0 beyond the file.
  std::uint8_t byteAt(RomOffset at) const;
  // Every entry of `table` as the original holds it (read once, then kept).
  const TableValues& values(const RecordTable& table) const;

 private:
  OriginalImage() = default;

  QString path_;
  HeaderKind header_ = HeaderKind::Copier;
  QByteArray bytes_;
  QString checksumNote_;
  mutable std::map<const RecordTable*, TableValues> tables_;
};

// The entries whose values differ between two readings of one table.
std::vector<int> DifferingEntries(const TableValues& now, const TableValues& original);
// The fields of `entry` whose values differ.
std::vector<int> DifferingFields(const TableValues& now, const TableValues& original, int entry);

}  // namespace varnel

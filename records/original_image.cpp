// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "original_image.h"

#include "quoted_name.h"
#include "rom_header.h"

#include <QFileInfo>

namespace varnel {
namespace {

// The bytes of game data, whatever the header kind.
qint64 GameSize(const RomHeader& header) {
  return header.fileSize - (header.kind == HeaderKind::Copier ? kCopierHeaderSize : 0);
}

QString Refused(const QString& path, const QString& why) {
  return QStringLiteral("%1 cannot be the original: %2.").arg(QuotedName(QFileInfo(path).fileName()), why);
}

bool IsTheHack(const QString& path, const OpenImage& hack) {
  const QString resolved = QFileInfo(path).canonicalFilePath();
  return !resolved.isEmpty() && resolved == QFileInfo(hack.path()).canonicalFilePath();
}

}  // namespace

Result<OriginalImage> OriginalImage::Open(const QString& path, OpenImage& hack) {
  if (IsTheHack(path, hack)) return Fail(Refused(path, QStringLiteral("it is the open image itself")));
  RomHeader hackHeader;
  const Status hackRead =
      hack.access(RomOffset(kCopierHeaderSize + kInternalHeaderEnd), [&](RomImage& image) {
        Result<RomHeader> read = ReadRomHeader(image);
        if (read.ok()) hackHeader = *read;
      });
  if (!hackRead.ok()) return Fail(hackRead.message());

  OriginalImage original;
  original.path_ = path;
  {
    RomImage image;
    Status opened = OpenRomImageForReading(image, path);
    if (opened.ok() && image.size() > kLargestImage)
      opened = Fail(Refused(path, QStringLiteral("it is far larger than any game")));
    if (opened.ok()) original.bytes_ = image.fileBytes();
    if (opened.ok() && !image.status().ok()) opened = Fail(image.status().message());
    original.header_ = image.header();
    const Status closed = CloseRomImage(image);
    if (!opened.ok()) return Fail(opened.message());
    if (!closed.ok()) return Fail(closed.message());
  }

  const RomHeader header = RomHeaderOf(original.bytes_);
  if (!header.present || header.title != hackHeader.title) {
    return Fail(Refused(
        path, QStringLiteral("it holds another game (internal title %1, the open image's %2)")
                  .arg(QuotedName(TitleText(header.title)), QuotedName(TitleText(hackHeader.title)))));
  }
  if (GameSize(header) != GameSize(hackHeader)) {
    return Fail(Refused(path, QStringLiteral("its game data is %1 bytes, the open image's %2")
                                  .arg(HexNumber(GameSize(header)), HexNumber(GameSize(hackHeader)))));
  }
  const std::uint16_t sum = ComputeRomChecksum(original.bytes_);
  if (!ChecksumMatches(header, sum)) {
    original.checksumNote_ =
        QStringLiteral(
            "The internal checksum of the original %1 is wrong (it says %2, its bytes sum to %3): "
            "it may not be a clean copy of the game.")
            .arg(QuotedName(QFileInfo(path).fileName()), HexNumber(header.checksum, 4), HexNumber(sum, 4));
  }
  return original;
}

std::uint8_t OriginalImage::byteAt(RomOffset at) const {
  const qint64 offset = FileOffsetFor(at, header_);
  if (offset < 0 || offset >= bytes_.size()) return 0;
  return std::uint8_t(bytes_[offset]);
}

const TableValues& OriginalImage::values(const RecordTable& table) const {
  const auto found = tables_.find(&table);
  if (found != tables_.end()) return found->second;
  TableValues values(table);
  ReadTableFrom(table, values, [this](RomOffset at) { return byteAt(at); });
  return tables_.emplace(&table, std::move(values)).first->second;
}

std::vector<int> DifferingEntries(const TableValues& now, const TableValues& original) {
  std::vector<int> entries;
  const int count = std::min(now.entryCount(), original.entryCount());
  for (int e = 0; e < count; ++e) {
    const auto a = now.row(e);
    const auto b = original.row(e);
    if (!std::equal(a.begin(), a.end(), b.begin(), b.end())) entries.push_back(e);
  }
  return entries;
}

std::vector<int> DifferingFields(const TableValues& now, const TableValues& original, int entry) {
  std::vector<int> fields;
  if (entry < 0 || entry >= now.entryCount() || entry >= original.entryCount()) return fields;
  const auto a = now.row(entry);
  const auto b = original.row(entry);
  for (std::size_t f = 0; f < a.size() && f < b.size(); ++f) {
    if (a[f] != b[f]) fields.push_back(int(f));
  }
  return fields;
}

}  // namespace varnel

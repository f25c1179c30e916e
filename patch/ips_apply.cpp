// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ips_apply.h"

#include "copier_header.h"
#include "large_buffer.h"
#include "patch_text.h"
#include "rom_header.h"

#include <cstring>

namespace varnel {
namespace {

HeaderKind OtherKind(HeaderKind kind) {
  return kind == HeaderKind::Copier ? HeaderKind::None : HeaderKind::Copier;
}

QString OptionFor(HeaderKind kind) {
  return kind == HeaderKind::Copier ? QStringLiteral("--headered") : QStringLiteral("--headerless");
}

QString OffsetsOf(HeaderKind kind) {
  return kind == HeaderKind::Copier ? QStringLiteral("a headered image's offsets")
                                    : QStringLiteral("a headerless image's offsets");
}

// Where the records land in the image, read for one kind.
struct Placement {
  HeaderKind kind = HeaderKind::None;
  qint64 base = 0;              // the file offset of the patch's offset 0
  std::optional<qint64> first;  // the lowest file offset written
  qint64 end = 0;               // one past the last byte written
  std::optional<qint64> cutTo;  // the size after "EOF", as a file size
  qint64 imageSize = 0;

  bool beforeGame() const { return first && *first < 0; }
  bool pastEnd() const { return end > imageSize || (cutTo && *cutTo > imageSize); }
  // A size after "EOF" past the records grows the image to it, as it would
  // a file too short for them.
  qint64 resultSize() const { return qMax(qMax(imageSize, end), cutTo.value_or(0)); }
  // A size after "EOF" that is not the size the image has anyway.
  bool cuts() const { return cutTo && *cutTo < qMax(imageSize, end); }
  bool fits(bool grow) const { return !beforeGame() && (grow || !pastEnd()) && !cuts(); }
};

Placement Place(const IpsPatch& patch, QByteArrayView image, HeaderKind kind) {
  Placement place;
  place.kind = kind;
  place.base =
      CopierHeaderLength(image.size()) - (kind == HeaderKind::Copier ? qint64(kCopierHeaderSize) : 0);
  place.imageSize = image.size();
  for (const IpsRecord& record : patch.records) {
    const qint64 at = place.base + record.offset;
    place.end = qMax(place.end, at + record.length);
    if (!place.first || at < *place.first) place.first = at;
  }
  if (patch.cutTo) place.cutTo = place.base + qint64(*patch.cutTo);
  return place;
}

// Why the records cannot land as `place` puts them, and the option that
// would let them if the other kind's `other` does; empty when they can.
QString Refusal(const Placement& place, const Placement& other, bool grow) {
  const QString hint = other.fits(grow) ? QStringLiteral("; they fit %1, so apply it with %2")
                                              .arg(OffsetsOf(other.kind), OptionFor(other.kind))
                                        : QString();
  if (place.beforeGame()) {
    return QStringLiteral(
               "The patch writes at %1, which read as %2 is inside a copier header, and this image "
               "has none%3.")
        .arg(HexOffset(*place.first - place.base), OffsetsOf(place.kind), hint);
  }
  if (place.pastEnd() && !grow) {
    return QStringLiteral("The patch reaches %1 past the end of this image, read as %2%3.")
        .arg(ByteCount(qMax(place.end, place.cutTo.value_or(0)) - place.imageSize), OffsetsOf(place.kind),
             hint.isEmpty() ? QStringLiteral("; it is for a larger image") : hint);
  }
  if (place.cuts()) {
    // An editor keeps every byte of the image: a smaller image is a BPS
    // patch's work, which checks what it is applied to.
    return QStringLiteral(
               "The patch would cut the image to %1 (the size after its \"EOF\"), and an image is "
               "never cut here.")
        .arg(ByteCount(*place.cutTo));
  }
  return {};
}

QByteArray Build(const IpsPatch& patch, const QByteArray& image, qint64 header, const Placement& place) {
  const qsizetype size = qsizetype(place.resultSize());
  QByteArray result = LargeByteArray(size);
  std::memcpy(result.data(), image.constData(), std::size_t(image.size()));
  std::memset(result.data() + image.size(), 0, std::size_t(size - image.size()));
  // A copier header's size field follows a change of size; records written
  // into the header still have the last word.
  if (header != 0 && result.size() != image.size())
    result.replace(0, header, HeaderBefore(image, result.size() - header));
  WriteIpsRecords(patch, result, qsizetype(place.base));
  return result;
}

bool ChecksumRight(QByteArrayView file) {
  const RomHeader header = RomHeaderOf(file);
  return header.present && ChecksumMatches(header, ComputeRomChecksum(file));
}

}  // namespace

Result<IpsApplied> ApplyIpsToFile(const IpsPatch& patch, const QByteArray& image,
                                  std::optional<HeaderKind> madeFor, bool grow) {
  const Result<QByteArrayView> game = GameDataOf(image);
  if (!game) return Fault{game.message()};
  const qint64 header = image.size() - game->size();
  const HeaderKind kind = madeFor.value_or(header != 0 ? HeaderKind::Copier : HeaderKind::None);
  const Placement place = Place(patch, image, kind);
  const Placement other = Place(patch, image, OtherKind(kind));
  if (const QString refusal = Refusal(place, other, grow); !refusal.isEmpty()) return Fail(refusal);
  QByteArray result = Build(patch, image, header, place);
  // An IPS has no checksum of its own; the image's internal one tells a
  // patch read for the wrong kind, whose records all land 0x200 off.
  if (!madeFor && other.fits(grow) && ChecksumRight(image) && !ChecksumRight(result) &&
      ChecksumRight(Build(patch, image, header, other))) {
    return Fail(
        QStringLiteral("The patch leaves this image's internal checksum wrong, read as %1, and right read as "
                       "%2: apply it with %3.")
            .arg(OffsetsOf(kind), OffsetsOf(other.kind), OptionFor(other.kind)));
  }
  std::vector<ByteSpan> touched;
  touched.reserve(patch.records.size());
  for (const IpsRecord& record : patch.records) {
    const qsizetype at = qsizetype(place.base) + qsizetype(record.offset);
    touched.push_back({at, at + qsizetype(record.length)});
  }
  MergeSpans(touched);
  return IpsApplied{std::move(result), kind, std::move(touched)};
}

}  // namespace varnel

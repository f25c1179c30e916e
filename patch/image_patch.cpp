// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_patch.h"

#include "bps_decoder.h"
#include "bps_encoder.h"
#include "common_length.h"
#include "copier_header.h"
#include "crc32.h"
#include "ips_apply.h"
#include "ips_decoder.h"
#include "ips_encoder.h"
#include "patch_text.h"

#include <bit>

namespace varnel {
namespace {

// The result must read as the kind the image had, or every editor would
// address it 0x200 off.
Status SameKind(qsizetype imageSize, qsizetype resultSize) {
  // Header kind follows from size alone, so a resize can flip it. By the messages in
  // copier_header.cpp, a 524288-byte image (a whole number of 32 KiB banks) is headerless, and
  // growing it by 512 bytes to 524800 would make it read as headered.
  if (HeaderKindForSize(imageSize) == HeaderKindForSize(resultSize)) return Status::Success();
  return Status::Failure(
      QStringLiteral("The patched image would hold %1, and an image of that size reads as the "
                     "other header kind.")
          .arg(ByteCount(resultSize)));
}

// Builds the result every apply path returns. `touched` is kept only when the size is unchanged,
// because runs() and changedCount() compare `image` and `bytes` offset for offset, and they report
// nothing for a resized image anyway.
Result<PatchedImage> Finish(PatchFormat format, const QByteArray& image, QByteArray result, QString metadata,
                            std::vector<ByteSpan> touched, qint64 metadataLeftOut = 0) {
  const Status kind = SameKind(image.size(), result.size());
  if (!kind) return Fault{kind.message()};
  PatchedImage patched;
  patched.format = format;
  patched.header = HeaderKindForSize(image.size());
  patched.resized = result.size() != image.size();
  patched.bytes = std::move(result);
  patched.image = image;
  patched.metadata = std::move(metadata);
  patched.metadataLeftOut = metadataLeftOut;
  if (!patched.resized) patched.touched = std::move(touched);
  return patched;
}

// Tries three readings in turn: the patch made on the game data alone, then on the whole file with
// its header, and then a check that the target CRC already matches. Only after all three does it
// report a mismatch.
Result<PatchedImage> ApplyBpsToImage(const BpsPatch& patch, const QByteArray& image) {
  const Result<QByteArrayView> game = GameDataOf(image);
  if (!game) return Fault{game.message()};
  // Patches made here leave the header out; others may have kept it.
  const std::uint32_t gameCrc = Crc32(*game);
  if (gameCrc == patch.sourceCrc) {
    // A matching CRC is not enough on its own: any message from BpsSourceMismatch fails the apply.
    const QString mismatch = BpsSourceMismatch(patch, *game, gameCrc);
    if (!mismatch.isEmpty()) return Fail(mismatch);
    // The target is built behind the image's own header, in one buffer.
    const QByteArray header = HeaderBefore(image, qsizetype(patch.targetSize));
    std::vector<ByteSpan> written;
    Result<QByteArray> target = BuildBpsTarget(patch, *game, header, &written);
    if (!target) return Fault{target.message()};
    // The header counts as written: its size field may have changed.
    for (ByteSpan& span : written) span = {span.begin + header.size(), span.end + header.size()};
    written.insert(written.begin(), ByteSpan{0, header.size()});
    MergeSpans(written);
    return Finish(PatchFormat::Bps, image, std::move(*target), patch.metadata, std::move(written),
                  patch.metadataLeftOut);
  }
  const bool headered = game->size() != image.size();
  // A headerless image's file CRC is its game CRC, so no second pass over the image is made.
  const std::uint32_t fileCrc = headered ? Crc32(image) : gameCrc;
  if (headered && fileCrc == patch.sourceCrc) {
    const QString mismatch = BpsSourceMismatch(patch, image, fileCrc);
    if (!mismatch.isEmpty()) return Fail(mismatch);
    std::vector<ByteSpan> written;
    // This patch kept the header, so the whole file is its source, and its spans are already file
    // offsets.
    Result<QByteArray> target = BuildBpsTarget(patch, image, {}, &written);
    if (!target) return Fault{target.message()};
    return Finish(PatchFormat::Bps, image, std::move(*target), patch.metadata, std::move(written),
                  patch.metadataLeftOut);
  }
  if (gameCrc == patch.targetCrc || (headered && fileCrc == patch.targetCrc)) {
    return Fail(
        QStringLiteral("The image already holds what the patch makes (CRC32 %1): it has been applied.")
            .arg(CrcText(patch.targetCrc)));
  }
  QString found =
      QStringLiteral("The patch is for another image: it expects CRC32 %1, and this image's is %2")
          .arg(CrcText(patch.sourceCrc), CrcText(gameCrc));
  // Both CRCs are quoted, so a user can match either one against a list.
  if (headered) found += QStringLiteral(" (%1 with its copier header)").arg(CrcText(fileCrc));
  return Fail(found + QLatin1Char('.'));
}

Result<PatchedImage> ApplyIpsToImage(const IpsPatch& patch, const QByteArray& image,
                                     const ApplyOptions& options) {
  Result<IpsApplied> applied = ApplyIpsToFile(patch, image, options.ipsMadeFor, options.grow);
  if (!applied) return Fault{applied.message()};
  Result<PatchedImage> patched =
      Finish(PatchFormat::Ips, image, std::move(applied->bytes), {}, std::move(applied->touched));
  // madeFor is recorded only when Finish succeeded.
  if (patched) patched->ipsMadeFor = applied->madeFor;
  return patched;
}

}  // namespace

Result<PatchFormat> PatchFormatOf(QByteArrayView patch) {
  if (LooksLikeBps(patch)) return PatchFormat::Bps;
  if (LooksLikeIps(patch)) return PatchFormat::Ips;
  return Fail(
      QStringLiteral("This is neither a BPS nor an IPS patch: it begins with neither \"BPS1\" nor "
                     "\"PATCH\"."));
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): original, then modified, as every diff orders them
Result<QByteArray> CreatePatch(QByteArrayView original, QByteArrayView modified, PatchFormat format,
                               const QString& metadata) {
  const Result<QByteArrayView> from = GameDataOf(original);
  if (!from) return Fault{from.message()};
  const Result<QByteArrayView> to = GameDataOf(modified);
  if (!to) return Fault{to.message()};
  // Both sides are reduced to game data, so one patch applies to either kind of image.
  if (format == PatchFormat::Bps) return EncodeBps(*from, *to, metadata);
  if (!metadata.isEmpty()) {
    return Fail(QStringLiteral("An IPS patch has no room for metadata: make a BPS patch to keep it."));
  }
  if (to->size() < from->size()) {
    // The size quoted is the whole file's. A headered 524800-byte original with 262144 bytes of
    // new game data reports 512 + 262144 = 262656.
    return Fail(QStringLiteral("An IPS patch would cut the image to %1, and applying one never cuts an "
                               "image: make a BPS patch instead.")
                    .arg(ByteCount(original.size() - from->size() + to->size())));
  }
  // ORIGINAL's own file offsets, as other patchers count them.
  return EncodeIps(*from, *to, original.size() - from->size());
}

namespace {

// The runs of ChangedRuns from `before` and `after`, which start at file
// offset `from` of their images, added to `runs`.
void AddChangedRuns(std::vector<ByteRun>& runs, QByteArrayView before, QByteArrayView after, HeaderKind kind,
                    qsizetype startsAt) {
  const qsizetype size = qMin(before.size(), after.size());
  // A headerless image gets kCopierHeaderSize added, so a byte has the same number in either kind.
  // For example, byte 0x10 of a slice starting at 0x100 in a headerless image becomes 0x10 + 0x200
  // + 0x100 = 0x310.
  const std::uint32_t shift = (kind == HeaderKind::None ? kCopierHeaderSize : 0) + std::uint32_t(startsAt);
  const auto* from = reinterpret_cast<const std::uint8_t*>(before.data());
  const auto* to = reinterpret_cast<const std::uint8_t*>(after.data());
  qsizetype at = 0;
  for (;;) {
    // The agreeing stretch is skipped in bulk. A run then extends while bytes differ and ends at
    // the first agreeing byte or at `size`.
    at += CommonLength(before.data() + at, after.data() + at, size - at);
    if (at >= size) break;
    qsizetype end = at + 1;
    while (end < size && from[end] != to[end]) ++end;
    // Each run's before and after bytes are built from pointer ranges into `before` and `after`.
    runs.push_back({RomOffset(std::uint32_t(at) + shift), {from + at, from + end}, {to + at, to + end}});
    at = end;
  }
}

}  // namespace

std::vector<ByteRun> ChangedRuns(QByteArrayView before, QByteArrayView after, HeaderKind kind) {
  std::vector<ByteRun> runs;
  AddChangedRuns(runs, before, after, kind, 0);
  return runs;
}

qint64 ChangedByteCount(QByteArrayView before, QByteArrayView after) {
  // Changes come in clusters: past an agreeing stretch, the next 64 bytes
  // are counted a word at a time, each word's differing bytes at once.
  constexpr qsizetype kCounted = 64;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const qsizetype size = qMin(before.size(), after.size());
  qint64 count = 0;
  qsizetype at = 0;
  for (;;) {
    at += CommonLength(before.data() + at, after.data() + at, size - at);
    if (at >= size) return count;
    // At most 64 bytes are counted before the scan returns to CommonLength, and any tail under
    // eight bytes is counted singly.
    const qsizetype end = qMin(size, at + kCounted);
    for (; at + 8 <= end; at += 8) {
      const std::uint64_t diff = LoadEightBytes(before.data() + at) ^ LoadEightBytes(after.data() + at);
      // The top bit of each byte that is not zero.
      count += std::popcount((((diff & kLow7) + kLow7) | diff) & ~kLow7);
    }
    for (; at < end; ++at) count += before[at] != after[at] ? 1 : 0;
  }
}

std::vector<ByteRun> PatchedImage::runs() const {
  // An unchanged size means `image` and `bytes` have the same length. Without touched spans, the
  // two whole images are compared instead.
  if (resized) return {};
  if (!touched) return ChangedRuns(image, bytes, header);
  std::vector<ByteRun> runs;
  for (const ByteSpan& span : *touched) {
    // A span is clipped to the result's length, and one that lies wholly past it is skipped.
    const qsizetype length = qMin(span.end, bytes.size()) - span.begin;
    if (length <= 0) continue;
    AddChangedRuns(runs, QByteArrayView(image).sliced(span.begin, length),
                   QByteArrayView(bytes).sliced(span.begin, length), header, span.begin);
  }
  return runs;
}

qint64 PatchedImage::changedCount() const {
  if (resized) return 0;
  if (!touched) return ChangedByteCount(image, bytes);
  qint64 count = 0;
  for (const ByteSpan& span : *touched) {
    const qsizetype length = qMin(span.end, bytes.size()) - span.begin;
    // Only the touched spans are compared, since a patch leaves every other byte as it was.
    if (length > 0)
      count += ChangedByteCount(QByteArrayView(image).sliced(span.begin, length),
                                QByteArrayView(bytes).sliced(span.begin, length));
  }
  return count;
}

QString Patch::metadata() const {
  const auto* bps = std::get_if<BpsPatch>(&contents);
  // IPS has no metadata, so an IPS patch gives an empty string.
  return bps != nullptr ? bps->metadata : QString();
}

Result<Patch> ReadPatch(const QByteArray& bytes) {
  // The magic decides the format, so only one parser runs.
  const Result<PatchFormat> format = PatchFormatOf(bytes);
  if (!format) return Fault{format.message()};
  if (*format == PatchFormat::Bps) {
    Result<BpsPatch> bps = ReadBps(bytes);
    if (!bps) return Fault{bps.message()};
    return Patch{std::move(*bps)};
  }
  Result<IpsPatch> ips = ReadIps(bytes);
  if (!ips) return Fault{ips.message()};
  return Patch{std::move(*ips)};
}

Result<PatchedImage> ApplyPatch(const Patch& patch, const QByteArray& image, ApplyOptions options) {
  // `options` matters only for IPS; the BPS path never reads it.
  if (const auto* bps = std::get_if<BpsPatch>(&patch.contents)) return ApplyBpsToImage(*bps, image);
  return ApplyIpsToImage(std::get<IpsPatch>(patch.contents), image, options);
}

}  // namespace varnel

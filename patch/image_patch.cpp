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

namespace varnel {
namespace {

// The result must read as the kind the image had, or every editor would
// address it 0x200 off.
Status SameKind(qsizetype imageSize, qsizetype resultSize) {
  if (HeaderKindForSize(imageSize) == HeaderKindForSize(resultSize)) return Status::Success();
  return Status::Failure(
      QStringLiteral("The patched image would hold %1, and an image of that size reads as the "
                     "other header kind.")
          .arg(ByteCount(resultSize)));
}

Result<PatchedImage> Finish(PatchFormat format, const QByteArray& image, QByteArray result, QString metadata,
                            qint64 metadataLeftOut = 0) {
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
  return patched;
}

Result<PatchedImage> ApplyBpsToImage(const BpsPatch& patch, const QByteArray& image) {
  const Result<QByteArrayView> game = GameDataOf(image);
  if (!game) return Fault{game.message()};
  // Patches made here leave the header out; others may have kept it.
  const std::uint32_t gameCrc = Crc32(*game);
  if (gameCrc == patch.sourceCrc) {
    const QString mismatch = BpsSourceMismatch(patch, *game, gameCrc);
    if (!mismatch.isEmpty()) return Fail(mismatch);
    // The target is built behind the image's own header, in one buffer.
    Result<QByteArray> target =
        BuildBpsTarget(patch, *game, HeaderBefore(image, qsizetype(patch.targetSize)));
    if (!target) return Fault{target.message()};
    return Finish(PatchFormat::Bps, image, std::move(*target), patch.metadata, patch.metadataLeftOut);
  }
  const bool headered = game->size() != image.size();
  const std::uint32_t fileCrc = headered ? Crc32(image) : gameCrc;
  if (headered && fileCrc == patch.sourceCrc) {
    const QString mismatch = BpsSourceMismatch(patch, image, fileCrc);
    if (!mismatch.isEmpty()) return Fail(mismatch);
    Result<QByteArray> target = BuildBpsTarget(patch, image);
    if (!target) return Fault{target.message()};
    return Finish(PatchFormat::Bps, image, std::move(*target), patch.metadata, patch.metadataLeftOut);
  }
  if (gameCrc == patch.targetCrc || (headered && fileCrc == patch.targetCrc)) {
    return Fail(
        QStringLiteral("The image already holds what the patch makes (CRC32 %1): it has been applied.")
            .arg(CrcText(patch.targetCrc)));
  }
  QString found =
      QStringLiteral("The patch is for another image: it expects CRC32 %1, and this image's is %2")
          .arg(CrcText(patch.sourceCrc), CrcText(gameCrc));
  if (headered) found += QStringLiteral(" (%1 with its copier header)").arg(CrcText(fileCrc));
  return Fail(found + QLatin1Char('.'));
}

Result<PatchedImage> ApplyIpsToImage(const IpsPatch& patch, const QByteArray& image,
                                     const ApplyOptions& options) {
  Result<IpsApplied> applied = ApplyIpsToFile(patch, image, options.ipsMadeFor, options.grow);
  if (!applied) return Fault{applied.message()};
  Result<PatchedImage> patched = Finish(PatchFormat::Ips, image, std::move(applied->bytes), {});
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
  if (format == PatchFormat::Bps) return EncodeBps(*from, *to, metadata);
  if (!metadata.isEmpty()) {
    return Fail(QStringLiteral("An IPS patch has no room for metadata: make a BPS patch to keep it."));
  }
  if (to->size() < from->size()) {
    return Fail(QStringLiteral("An IPS patch would cut the image to %1, and applying one never cuts an "
                               "image: make a BPS patch instead.")
                    .arg(ByteCount(original.size() - from->size() + to->size())));
  }
  // ORIGINAL's own file offsets, as other patchers count them.
  return EncodeIps(*from, *to, original.size() - from->size());
}

std::vector<ByteRun> ChangedRuns(QByteArrayView before, QByteArrayView after, HeaderKind kind) {
  std::vector<ByteRun> runs;
  const qsizetype size = qMin(before.size(), after.size());
  const std::uint32_t shift = kind == HeaderKind::None ? kCopierHeaderSize : 0;
  const auto* from = reinterpret_cast<const std::uint8_t*>(before.data());
  const auto* to = reinterpret_cast<const std::uint8_t*>(after.data());
  qsizetype at = 0;
  for (;;) {
    at += CommonLength(before.data() + at, after.data() + at, size - at);
    if (at >= size) break;
    qsizetype end = at + 1;
    while (end < size && from[end] != to[end]) ++end;
    runs.push_back({RomOffset(std::uint32_t(at) + shift), {from + at, from + end}, {to + at, to + end}});
    at = end;
  }
  return runs;
}

qint64 ChangedByteCount(QByteArrayView before, QByteArrayView after) {
  const qsizetype size = qMin(before.size(), after.size());
  qint64 count = 0;
  for (qsizetype at = 0;; ++at, ++count) {
    at += CommonLength(before.data() + at, after.data() + at, size - at);
    if (at >= size) return count;
  }
}

std::vector<ByteRun> PatchedImage::runs() const {
  if (resized) return {};
  return ChangedRuns(image, bytes, header);
}

qint64 PatchedImage::changedCount() const { return resized ? 0 : ChangedByteCount(image, bytes); }

QString Patch::metadata() const {
  const auto* bps = std::get_if<BpsPatch>(&contents);
  return bps != nullptr ? bps->metadata : QString();
}

Result<Patch> ReadPatch(const QByteArray& bytes) {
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
  if (const auto* bps = std::get_if<BpsPatch>(&patch.contents)) return ApplyBpsToImage(*bps, image);
  return ApplyIpsToImage(std::get<IpsPatch>(patch.contents), image, options);
}

}  // namespace varnel

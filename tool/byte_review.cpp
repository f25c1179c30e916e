// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "byte_review.h"

#include "copier_header.h"
#include "image_patch.h"
#include "patch_files.h"
#include "rom_header.h"
#include "table_sheets.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace varnel::tool {
namespace {

constexpr qint64 kBankBytes = 0x10000;
// HiROM maps the first 4 MiB at $C0; an expanded image's next 4 MiB at $40.
constexpr qint64 kExpandedFrom = 0x400000;

// The internal header's fields this suite knows, at game offsets; the
// checksum words are told apart on their own.
struct HeaderField {
  const char* name;
  std::uint32_t at;
  std::uint32_t length;
};
constexpr std::array<HeaderField, 3> kHeaderFields = {{
    {"title", kInternalHeaderAt, kTitleLength},
    {"destination", kDestinationAt, 1},
    {"version", kVersionAt, 1},
}};

// Two images, or their game data, compared byte by byte; a byte only one
// has counts as changed.
struct BytePair {
  QByteArrayView before;
  QByteArrayView after;
  // The only stretches that may differ, in offsets `shift` bytes ahead of
  // these views'; none: anywhere.
  const std::vector<ByteSpan>* touched = nullptr;
  qint64 shift = 0;

  qint64 shorter() const { return std::min(before.size(), after.size()); }
  qint64 longer() const { return std::max(before.size(), after.size()); }
  bool differs(qint64 at) const {
    if (at >= shorter()) return at < longer();
    return before[at] != after[at];
  }
  // Changed bytes in [from, to).
  qint64 changedIn(qint64 from, qint64 to) const {
    if (touched && before.size() == after.size()) return changedWhereTouched({from, std::min(to, shorter())});
    const qint64 common = std::clamp(shorter(), from, to);
    const qint64 past = std::max<qint64>(0, std::min(to, longer()) - std::max(from, shorter()));
    if (common == from) return past;
    return ChangedByteCount(before.sliced(from, common - from), after.sliced(from, common - from)) + past;
  }

 private:
  // Changed bytes in `range`, looked for only where the patch wrote.
  qint64 changedWhereTouched(ByteSpan range) const {
    const auto first = std::upper_bound(touched->begin(), touched->end(), range.begin + shift,
                                        [](qint64 at, const ByteSpan& span) { return at < span.end; });
    qint64 count = 0;
    for (auto span = first; span != touched->end() && span->begin - shift < range.end; ++span) {
      const qint64 begin = std::max(range.begin, span->begin - shift);
      const qint64 end = std::min(range.end, span->end - shift);
      if (end > begin)
        count += ChangedByteCount(before.sliced(begin, end - begin), after.sliced(begin, end - begin));
    }
    return count;
  }
};

QByteArrayView GameData(QByteArrayView image) {
  return image.sliced(std::min(image.size(), CopierHeaderLength(image.size())));
}

// The game offsets of the changed bytes of every field of every table.
void ChangedTableBytes(const BytePair& bytes, std::vector<qint64>& changed) {
  for (const Sheet& sheet : Sheets()) {
    const RecordTable& table = *sheet.table;
    for (int entry = 0; entry < table.entryCount; ++entry) {
      for (const FieldSpec& field : table.fields) {
        const std::optional<RomOffset> start = table.fieldStart(field, entry);
        if (!start) continue;
        const std::uint32_t width = field.width == FieldWidth::Word ? 2 : 1;
        for (std::uint32_t k = 0; k < width; ++k) {
          const qint64 at = FileOffsetFor(*start + k, HeaderKind::None);
          if (at >= 0 && bytes.differs(at)) changed.push_back(at);
        }
      }
    }
  }
}

// The internal header's changed bytes: named fields into `review`, each
// byte's game offset into `claimed` (the checksum words' too).
void ReviewInternalHeader(const BytePair& bytes, ByteReview& review, std::vector<qint64>& claimed) {
  for (std::uint32_t at = kInternalHeaderAt; at < kInternalHeaderEnd; ++at) {
    if (!bytes.differs(at)) continue;
    claimed.push_back(at);
    if (at >= kComplementAt) continue;
    ++review.outside.bytes;
    const auto field = std::find_if(kHeaderFields.begin(), kHeaderFields.end(),
                                    [&](const HeaderField& f) { return at >= f.at && at < f.at + f.length; });
    const QString name = field != kHeaderFields.end() ? QString::fromLatin1(field->name)
                                                      : QStringLiteral("byte ") + HexNumber(at);
    if (!review.outside.internalHeader.contains(name)) review.outside.internalHeader << name;
  }
}

// The internal checksum of two whole images.
// The second image's sum from the first's `sumBefore`, for two images of
// one size that differ only where `images.touched` says: each changed byte
// moves it by new minus old, as often as the sum counts that byte (once,
// in game data of a power-of-two size, but for the checksum words).
std::uint16_t SumAfter(const BytePair& images, std::uint16_t sumBefore) {
  const QByteArrayView after = images.after;
  const qint64 skipped = CopierHeaderLength(after.size());
  const bool countedOnce = std::has_single_bit(std::uint64_t(after.size() - skipped));
  const auto weight = [&](qint64 at) -> std::uint64_t {
    if (!countedOnce) return ChecksumWeight(after.size(), at);
    const qint64 game = at - skipped;
    return game >= 0 && !(game >= qint64(kComplementAt) && game < qint64(kInternalHeaderEnd)) ? 1 : 0;
  };
  std::uint64_t sum = sumBefore;
  const auto* was = reinterpret_cast<const std::uint8_t*>(images.before.data());
  const auto* now = reinterpret_cast<const std::uint8_t*>(after.data());
  for (const ByteSpan& span : *images.touched) {
    for (qint64 at = span.begin; at < span.end; ++at) {
      // Unsigned arithmetic wraps, and the sum keeps only its low 16 bits.
      if (was[at] != now[at]) sum += weight(at) * (std::uint64_t(now[at]) - std::uint64_t(was[at]));
    }
  }
  return std::uint16_t(sum & 0xFFFF);
}

std::optional<ChecksumReview> ReviewChecksum(const BytePair& images) {
  const BytePair bytes{GameData(images.before), GameData(images.after)};
  const RomHeader was = RomHeaderOf(images.before);
  const RomHeader now = RomHeaderOf(images.after);
  if (!was.present || !now.present) return std::nullopt;
  const std::uint16_t sumBefore = ComputeRomChecksum(images.before);
  const bool patched = images.touched && images.before.size() == images.after.size();
  ChecksumReview review{.before = was.checksum,
                        .after = now.checksum,
                        .complement = now.complement,
                        .sum = patched ? SumAfter(images, sumBefore) : ComputeRomChecksum(images.after)};
  review.right = ChecksumMatches(now, review.sum);
  review.rightBefore = ChecksumMatches(was, sumBefore);
  review.changed = review.rightBefore != review.right;
  for (std::uint32_t at = kComplementAt; at < kInternalHeaderEnd; ++at) review.changed |= bytes.differs(at);
  return review;
}

QString Counted(qint64 n, const QString& one, const QString& many) {
  return CountText(n) + u' ' + (n == 1 ? one : many);
}

}  // namespace

ByteReview ReviewBytes(QByteArrayView before, QByteArrayView after, const std::vector<ByteSpan>* touched) {
  const BytePair bytes{GameData(before), GameData(after), touched, before.size() - GameData(before).size()};
  ByteReview review;
  review.checksum = ReviewChecksum({before, after, touched});
  if (CopierHeaderLength(before.size()) > 0 && CopierHeaderLength(after.size()) > 0) {
    review.outside.copierHeader =
        ChangedByteCount(before.first(kCopierHeaderSize), after.first(kCopierHeaderSize));
    review.outside.bytes += review.outside.copierHeader;
  }
  // Few bytes change in the tables; tables may share a byte, claimed once.
  std::vector<qint64> claimed;
  ChangedTableBytes(bytes, claimed);
  ReviewInternalHeader(bytes, review, claimed);
  std::sort(claimed.begin(), claimed.end());
  claimed.erase(std::unique(claimed.begin(), claimed.end()), claimed.end());
  for (qint64 from = 0; from < bytes.longer(); from += kBankBytes) {
    const qint64 to = from + kBankBytes;
    const qint64 inTables = std::lower_bound(claimed.begin(), claimed.end(), to) -
                            std::lower_bound(claimed.begin(), claimed.end(), from);
    const qint64 rest = bytes.changedIn(from, to) - inTables;
    if (rest == 0) continue;
    review.outside.bytes += rest;
    review.outside.banks << BankOf(from);
  }
  return review;
}

qint64 BytesOutsideTables(QByteArrayView before, QByteArrayView after) {
  return ReviewBytes(before, after).outside.bytes;
}

QString BankOf(qint64 gameOffset) {
  const qint64 bank = gameOffset < kExpandedFrom ? 0xC0 + gameOffset / kBankBytes
                                                 : 0x40 + (gameOffset - kExpandedFrom) / kBankBytes;
  return u'$' + QString::number(bank, 16).toUpper().rightJustified(2, u'0');
}

QStringList ReviewLines(const ByteReview& review) {
  QStringList lines;
  if (review.checksum && review.checksum->changed) {
    const ChecksumReview& sum = *review.checksum;
    // The checksum word can agree with the sum while its complement does not.
    QString verdict = QStringLiteral("right");
    if (!sum.right && sum.after != sum.sum)
      verdict = QStringLiteral("wrong: the image sums to %1").arg(HexNumber(sum.sum, 4));
    else if (!sum.right)
      verdict = QStringLiteral("wrong: its complement is %1, not %2")
                    .arg(HexNumber(sum.complement, 4), HexNumber(sum.sum ^ 0xFFFF, 4));
    lines << QStringLiteral("internal checksum: %1 -> %2 (%3)")
                 .arg(HexNumber(sum.before, 4), HexNumber(sum.after, 4), verdict);
  }
  const OutsideTables& outside = review.outside;
  lines << QStringLiteral("%1 changed outside the tables%2")
               .arg(Counted(outside.bytes, QStringLiteral("byte"), QStringLiteral("bytes")),
                    outside.bytes > 0 ? QStringLiteral(":") : QString());
  if (outside.copierHeader > 0) {
    lines << QStringLiteral("  copier header: %1")
                 .arg(Counted(outside.copierHeader, QStringLiteral("byte"), QStringLiteral("bytes")));
  }
  if (!outside.internalHeader.isEmpty())
    lines << QStringLiteral("  internal header: ") + outside.internalHeader.join(QStringLiteral(", "));
  if (!outside.banks.isEmpty()) {
    lines << QStringLiteral("  %1 of code, graphics or text: %2")
                 .arg(Counted(outside.banks.size(), QStringLiteral("bank"), QStringLiteral("banks")),
                      outside.banks.join(QStringLiteral(", ")));
  }
  return lines;
}

JsonMembers ReviewJson(const ByteReview& review) {
  QString checksum = QStringLiteral("null");
  if (review.checksum) {
    const ChecksumReview& sum = *review.checksum;
    checksum = JsonObjectLine({{QStringLiteral("before"), JsonNumber(sum.before)},
                               {QStringLiteral("after"), JsonNumber(sum.after)},
                               {QStringLiteral("sum"), JsonNumber(sum.sum)},
                               {QStringLiteral("right"), JsonBool(sum.right)},
                               {QStringLiteral("right_before"), JsonBool(sum.rightBefore)},
                               {QStringLiteral("changed"), JsonBool(sum.changed)}});
  }
  const OutsideTables& outside = review.outside;
  const QString outsideTables =
      JsonObjectLine({{QStringLiteral("bytes"), JsonNumber(outside.bytes)},
                      {QStringLiteral("copier_header"), JsonNumber(outside.copierHeader)},
                      {QStringLiteral("internal_header"), JsonStrings(outside.internalHeader)},
                      {QStringLiteral("banks"), JsonStrings(outside.banks)}});
  return {{QStringLiteral("checksum"), checksum}, {QStringLiteral("outside_tables"), outsideTables}};
}

}  // namespace varnel::tool

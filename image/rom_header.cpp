// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rom_header.h"

#include "image_open.h"
#include "large_buffer.h"
#include "quoted_name.h"

#include <array>
#include <bit>
#include <span>

#include <fcntl.h>
#include <sys/stat.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varnel {
namespace {

constexpr qint64 kBankSize = 0x8000;
constexpr std::uint32_t kHeaderBytes = kInternalHeaderEnd - kInternalHeaderAt;

QByteArray ExpectedTitle() { return QByteArray(kExpectedTitle).leftJustified(kTitleLength, ' '); }

std::uint16_t WordAt(QByteArrayView bytes, qsizetype at) {
  return std::uint16_t(std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8));
}

// `bytes` holds the header from kInternalHeaderAt up to kInternalHeaderEnd.
void FillFromHeaderBytes(RomHeader& header, QByteArrayView bytes) {
  header.present = true;
  header.title = bytes.first(kTitleLength).toByteArray();
  header.destination = std::uint8_t(bytes[kDestinationAt - kInternalHeaderAt]);
  header.version = std::uint8_t(bytes[kVersionAt - kInternalHeaderAt]);
  header.complement = WordAt(bytes, kComplementAt - kInternalHeaderAt);
  header.checksum = WordAt(bytes, kChecksumAt - kInternalHeaderAt);
}

RomHeader HeaderFrame(qint64 fileSize) {
  RomHeader header;
  header.fileSize = fileSize;
  header.kind = HeaderKindForSize(fileSize);
  return header;
}

// The sum of `n` bytes: 16 at a time where SSE2 is (every x86-64), which
// makes the checksum of a whole image a tenth of the byte loop's time.
std::uint64_t ByteSum(const std::uint8_t* bytes, std::uint64_t n) {
  std::uint64_t sum = 0;
  std::uint64_t i = 0;
#if defined(__SSE2__)
  constexpr std::uint64_t kStep = 16;
  __m128i lanes = _mm_setzero_si128();
  const __m128i zero = _mm_setzero_si128();
  for (; i + kStep <= n; i += kStep) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    lanes = _mm_add_epi64(lanes, _mm_sad_epu8(chunk, zero));
  }
  sum = std::uint64_t(_mm_cvtsi128_si64(lanes)) +
        std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lanes, lanes)));
#endif
  for (; i < n; ++i) sum += bytes[i];
  return sum;
}

bool ReachesHeaderEnd(const RomHeader& header) {
  return header.fileOffset() >= 0 && header.fileOffset() + kHeaderBytes <= header.fileSize;
}

}  // namespace

RomHeader RomHeaderOf(QByteArrayView file) {
  RomHeader header = HeaderFrame(file.size());
  if (ReachesHeaderEnd(header)) FillFromHeaderBytes(header, file.sliced(header.fileOffset(), kHeaderBytes));
  return header;
}

Result<RomHeader> ReadRomHeader(RomImage& image) {
  RomHeader header = HeaderFrame(image.size());
  if (!ReachesHeaderEnd(header)) return header;
  std::array<char, kHeaderBytes> bytes{};
  const RomOffset first(kCopierHeaderSize + kInternalHeaderAt);
  for (std::uint32_t i = 0; i < kHeaderBytes; ++i) bytes[i] = char(ReadRomByte(image, first + i));
  if (!image.status().ok()) return Fail(image.status().message());
  FillFromHeaderBytes(header, QByteArrayView(bytes.data(), bytes.size()));
  return header;
}

Result<RomHeader> ReadRomHeader(const QString& path) {
  RomImage image;
  if (Status opened = OpenRomImageForReading(image, path); !opened.ok()) return Fail(opened.message());
  Result<RomHeader> header = ReadRomHeader(image);
  if (Status closed = CloseRomImage(image); header.ok() && !closed.ok()) return Fail(closed.message());
  return header;
}

Result<QByteArray> ReadWholeFile(const QString& path) {
  const Result<LockedImage> opened = OpenLockedImage(path, {.flags = O_RDONLY | O_NOATIME,
                                                            .lock = LockKind::Shared,
                                                            .journal = JournalLeft::Refuse,
                                                            .checkAction = FileAction::Read});
  if (!opened.ok()) return Fail(opened.message());
  const FileDescriptor& file = opened->fd;
  const struct stat& st = opened->st;
  if (st.st_size > kLargestImage) {
    return Fail(QStringLiteral("Cannot read %1: at %2 bytes it is too large to be a Super NES image.")
                    .arg(QuotedName(path), HexNumber(st.st_size)));
  }
  QByteArray contents = LargeByteArray(qsizetype(st.st_size));
  const auto bytes =
      std::span(reinterpret_cast<std::uint8_t*>(contents.data()), std::size_t(contents.size()));
  if (const int error = file.readAt(0, bytes); error != 0)
    return Fail(CannotText(FileAction::Read, path, error));
  return contents;
}

std::uint16_t ComputeRomChecksum(QByteArrayView file) {
  if (HeaderKindForSize(file.size()) == HeaderKind::Copier)
    file = file.sliced(qMin(file.size(), qsizetype(kCopierHeaderSize)));
  const QByteArrayView data = file;
  const auto n = std::uint64_t(data.size());
  if (n == 0) return 0;
  const std::uint64_t whole = std::bit_floor(n);  // counted once
  const std::uint64_t rest = n - whole;           // repeated to fill `whole` more bytes

  auto sumOf = [&](std::uint64_t from, std::uint64_t to) {
    return ByteSum(reinterpret_cast<const std::uint8_t*>(data.data()) + from, to - from);
  };
  // How often the byte at `at` is counted once the remainder is mirrored.
  auto weight = [&](std::uint64_t at) -> std::uint64_t {
    if (at < whole) return 1;
    return whole / rest + (at - whole < whole % rest ? 1 : 0);
  };

  std::uint64_t sum = sumOf(0, whole);
  if (rest > 0) sum += (whole / rest) * sumOf(whole, n) + sumOf(whole, whole + whole % rest);
  // The stored checksum and complement count as FF FF 00 00, whatever they hold.
  constexpr std::array<std::uint8_t, 4> kCounted = {0xFF, 0xFF, 0x00, 0x00};
  for (std::uint32_t k = 0; k < kCounted.size(); ++k) {
    const std::uint64_t at = kComplementAt + k;
    if (at >= n) break;
    const std::uint64_t w = weight(at);
    sum = sum - w * std::uint8_t(data[qsizetype(at)]) + w * kCounted[k];
  }
  return std::uint16_t(sum & 0xFFFF);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the file's size, then a place in it
std::uint64_t ChecksumWeight(qint64 fileSize, qint64 fileOffset) {
  const qint64 skipped = HeaderKindForSize(fileSize) == HeaderKind::Copier ? kCopierHeaderSize : 0;
  const qint64 n = fileSize - skipped;
  const qint64 at = fileOffset - skipped;
  if (at < 0 || at >= n) return 0;
  if (at >= qint64(kComplementAt) && at < qint64(kInternalHeaderEnd)) return 0;
  const auto whole = qint64(std::bit_floor(std::uint64_t(n)));
  if (at < whole) return 1;
  const qint64 rest = n - whole;
  return std::uint64_t(whole / rest + (at - whole < whole % rest ? 1 : 0));
}

bool ChecksumMatches(const RomHeader& header, std::uint16_t computed) {
  return header.present && header.checksum == computed && header.complement == (computed ^ 0xFFFF);
}

QStringList ReleaseFindings(const RomHeader& header) {
  QStringList findings;
  const qint64 beyondBanks = header.fileSize % kBankSize;
  if (beyondBanks != 0 && beyondBanks != kCopierHeaderSize) {
    findings << QStringLiteral("size %1 is not a whole image with or without a 512-byte copier header")
                    .arg(HexNumber(header.fileSize));
  }
  if (!header.present) {
    findings << QStringLiteral("size %1 is too small to hold an internal header at %2")
                    .arg(HexNumber(header.fileSize), HexNumber(header.fileOffset()));
  } else if (header.title != ExpectedTitle() || header.destination != kNorthAmerica) {
    findings << QStringLiteral("internal title '%1', destination %2")
                    .arg(TitleText(header.title), DestinationName(header.destination));
  }
  return findings;
}

QString DestinationName(std::uint8_t code) {
  // The codes of the console's licensing documents; 0x0E has no agreed name.
  static const std::array<const char*, 0x12> kNames = {
      "Japan",     "North America", "Europe", "Scandinavia", "Finland", "Denmark",
      "France",    "Netherlands",   "Spain",  "Germany",     "Italy",   "China",
      "Indonesia", "South Korea",   nullptr,  "Canada",      "Brazil",  "Australia",
  };
  if (code < kNames.size() && kNames[code]) return QString::fromLatin1(kNames[code]);
  return QStringLiteral("code %1").arg(HexNumber(code, 2));
}

QString TitleText(QByteArrayView title) {
  while (!title.isEmpty() && title.back() == ' ') title.chop(1);
  QString text;
  for (char c : title) {
    const auto byte = std::uint8_t(c);
    if (byte >= 0x20 && byte < 0x7F)
      text += QChar(byte);
    else
      text += QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
  }
  return text;
}

QString HexNumber(qint64 value, int digits) {
  return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

}  // namespace varnel

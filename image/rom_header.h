// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image's internal (cartridge) header: which game and release a file
// holds, and its checksum. The editors' offsets are those of the North
// American release, so this is how a wrong file is told apart before any
// write lands at those offsets.

#include "rom_image.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace varnel {

// Offsets inside the image proper, after any copier header. The game is
// HiROM, so the header sits at the end of the first 64 KiB bank.
inline constexpr std::uint32_t kInternalHeaderAt = 0xFFC0;
inline constexpr int kTitleLength = 21;
inline constexpr std::uint32_t kDestinationAt = 0xFFD9;
inline constexpr std::uint32_t kVersionAt = 0xFFDB;
inline constexpr std::uint32_t kComplementAt = 0xFFDC;
inline constexpr std::uint32_t kChecksumAt = 0xFFDE;
inline constexpr std::uint32_t kInternalHeaderEnd = 0xFFE0;  // one past the checksum

// The release these editors' offsets belong to.
inline constexpr char kExpectedTitle[] = "CHRONO TRIGGER";
inline constexpr std::uint8_t kNorthAmerica = 0x01;

struct RomHeader {
  qint64 fileSize = 0;
  HeaderKind kind = HeaderKind::None;  // by size, as the image access decides it
  bool present = false;                // the file reaches past the checksum bytes
  QByteArray title;                    // the 21 bytes as stored
  std::uint8_t destination = 0;
  std::uint8_t version = 0;
  std::uint16_t complement = 0;  // as stored
  std::uint16_t checksum = 0;    // as stored

  // Where the internal header starts in the file.
  qint64 fileOffset() const { return FileOffsetFor(RomOffset(kCopierHeaderSize + kInternalHeaderAt), kind); }
};

// The header of a file whose whole contents are `file`.
RomHeader RomHeaderOf(QByteArrayView file);
// Reads only the header bytes of `image`, open for reading or writing.
Result<RomHeader> ReadRomHeader(RomImage& image);
// The same for the file at `path`, opened for reading for this read only.
// Anything but a regular file is refused: a device or a pipe could be
// endless. The message names the file and the reason.
Result<RomHeader> ReadRomHeader(const QString& path);
// The largest file taken for an image: well above any cartridge's size.
inline constexpr qint64 kLargestImage = 0x4000000;
// The whole file, for the checksum; the message names the file and the
// reason. Refuses anything but a regular file of at most kLargestImage.
Result<QByteArray> ReadWholeFile(const QString& path);

// The 16-bit sum of every byte after the copier header, the four checksum
// bytes counted as FF FF 00 00. An image whose size is not a power of two
// has its remainder repeated up to the next power of two, as the console's
// own tools count it.
std::uint16_t ComputeRomChecksum(QByteArrayView file);
// How many times ComputeRomChecksum counts the byte at `fileOffset` of a
// file of `fileSize` bytes: 0 in the copier header and the checksum bytes,
// more than 1 in a remainder that is repeated.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the file's size, then a place in it
std::uint64_t ChecksumWeight(qint64 fileSize, qint64 fileOffset);
// Both stored words agree with `computed`.
bool ChecksumMatches(const RomHeader& header, std::uint16_t computed);

// What differs from the North American release, each finding a phrase that
// reads on its own ("internal title 'X', destination Japan"); empty when
// the file looks like that release. A wrong checksum is no finding: every
// edited image has one.
QStringList ReleaseFindings(const RomHeader& header);
inline bool LooksLikeNorthAmericanRelease(const RomHeader& header) {
  return ReleaseFindings(header).isEmpty();
}

// "Japan", "North America", ..., or "code 0x0E" for a code with no name.
QString DestinationName(std::uint8_t code);
// The stored title as readable text: trailing spaces dropped, bytes outside
// printable ASCII written as \xNN.
QString TitleText(QByteArrayView title);
// "0x400100": sizes and offsets as this suite shows them to users.
QString HexNumber(qint64 value, int digits = 1);

}  // namespace varnel

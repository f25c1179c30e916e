// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthetic_image.h"

#include "rom_header.h"

#include <QFile>

#include <stdexcept>

namespace varnel::testing {

std::uint8_t PatternByte(qint64 offset) {
  // Varies within and between records, never 0, so that any stray write shows.
  const auto mixed = std::uint64_t(offset) * 2654435761u + (std::uint64_t(offset) >> 9) * 97u;
  return std::uint8_t(1 + (mixed >> 7) % 255);
}

QByteArray PatternBytes(qint64 size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qint64 i = 0; i < size; ++i) bytes[i] = char(PatternByte(i));
  StampNorthAmericanHeader(bytes);
  return bytes;
}

void StampNorthAmericanHeader(QByteArray& image) {
  const RomHeader frame = RomHeaderOf(image);
  const qint64 at = frame.fileOffset();
  if (at < 0 || at + (kInternalHeaderEnd - kInternalHeaderAt) > image.size()) return;
  image.replace(at, kTitleLength, QByteArray(kExpectedTitle).leftJustified(kTitleLength, ' '));
  image[at + (kDestinationAt - kInternalHeaderAt)] = char(kNorthAmerica);
  const std::uint16_t checksum = ComputeRomChecksum(image);
  const auto complement = std::uint16_t(checksum ^ 0xFFFF);
  const qint64 words = at + (kComplementAt - kInternalHeaderAt);
  image[words] = char(complement & 0xFF);
  image[words + 1] = char(complement >> 8);
  image[words + 2] = char(checksum & 0xFF);
  image[words + 3] = char(checksum >> 8);
}

QList<qint64> DiffOffsets(const QByteArray& before, const QByteArray& after) {
  QList<qint64> offsets;
  const qint64 common = qMin(before.size(), after.size());
  for (qint64 i = 0; i < common; ++i) {
    if (before[i] != after[i]) offsets.append(i);
  }
  for (qint64 i = common; i < qMax(before.size(), after.size()); ++i) offsets.append(i);
  return offsets;
}

QList<qint64> Span(qint64 first, qint64 last) {
  QList<qint64> offsets;
  for (qint64 i = first; i <= last; ++i) offsets.append(i);
  return offsets;
}

SyntheticImage::SyntheticImage(qint64 size, const QString& fileName) {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
  path_ = dir_.filePath(fileName);
  original_ = PatternBytes(size);
  QFile file(path_);
  if (!file.open(QIODevice::WriteOnly) || file.write(original_) != size) {
    throw std::runtime_error("cannot write the synthetic image");
  }
}

OpenImage& SyntheticImage::opened() const {
  if (!opened_) opened_ = std::make_unique<OpenImage>(file());
  return *opened_;
}

QByteArray SyntheticImage::contents() const {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QList<qint64> SyntheticImage::changedOffsets() const {
  const QByteArray now = contents();
  QList<qint64> changed = DiffOffsets(original_, now);
  const RomHeader header = RomHeaderOf(now);
  if (!header.present || !ChecksumMatches(header, ComputeRomChecksum(now))) return changed;
  const qint64 words = header.fileOffset() + (kComplementAt - kInternalHeaderAt);
  changed.removeIf([&](qint64 at) { return at >= words && at < words + 4; });
  return changed;
}

void SyntheticImage::rebase() { original_ = contents(); }

void SyntheticImage::poke(qint64 offset, const QByteArray& bytes) {
  QFile file(path_);
  if (!file.open(QIODevice::ReadWrite) || !file.seek(offset) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot poke the synthetic image");
  }
}

std::uint8_t SyntheticImage::byteAt(qint64 offset) const {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) return 0;
  char c = 0;
  file.getChar(&c);
  return std::uint8_t(c);
}

void SyntheticImage::setWritable(bool writable) {
  QFile::setPermissions(path_, writable ? (QFile::ReadOwner | QFile::WriteOwner) : QFile::ReadOwner);
}

}  // namespace varnel::testing

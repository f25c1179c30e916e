// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Temporary synthetic ROM images for tests that write, and whole-file diffs.

#include "open_image.h"
#include "rom_image.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace varnel::testing {

inline constexpr qint64 kSyntheticImageSize = 0x400200;  // 4 MiB plus a copier header
inline constexpr qint64 kHeaderlessImageSize = 0x400000;

// The deterministic, never-zero byte a fresh synthetic image holds at
// `offset`, outside its internal header.
std::uint8_t PatternByte(qint64 offset);
// A fresh synthetic image: the pattern, with the internal header of the
// North American release (title, destination) and a right checksum where
// the size has room for them, so only tests of the warning see one.
QByteArray PatternBytes(qint64 size);
// Gives `image` that title and destination and then a right checksum.
void StampNorthAmericanHeader(QByteArray& image);

// Offsets at which two byte arrays differ; a length difference counts each
// missing or extra byte.
QList<qint64> DiffOffsets(const QByteArray& before, const QByteArray& after);

// A file in its own temporary folder, filled with the pattern, that
// remembers its first contents.
class SyntheticImage {
 public:
  explicit SyntheticImage(qint64 size = kSyntheticImageSize,
                          const QString& fileName = QStringLiteral("game.SMC"));

  QString path() const { return path_; }
  // The image as a program opens it: its size now decides the header kind.
  ImageFile file() const { return ImageFile::At(path_); }
  // The image as one run of a program has it open (made at the first call,
  // with file()): its backup, its history. reopen() starts another run.
  OpenImage& opened() const;
  void reopen() { opened_.reset(); }
  QString folder() const { return dir_.path(); }
  // The path without its four-character extension.
  QString stem() const { return path_.chopped(4); }
  const QByteArray& original() const { return original_; }

  QByteArray contents() const;
  // Offsets changed since creation (or since the last rebase()). The four
  // checksum bytes count only when the checksum in the file is wrong: a
  // checksum kept right goes with every write.
  QList<qint64> changedOffsets() const;
  // Takes the current contents as the new reference.
  void rebase();

  // Changes the file behind the program's back (and not the reference).
  void poke(qint64 offset, const QByteArray& bytes);
  std::uint8_t byteAt(qint64 offset) const;
  void setWritable(bool writable);

 private:
  QTemporaryDir dir_;
  QString path_;
  QByteArray original_;
  mutable std::unique_ptr<OpenImage> opened_;
};

// Offsets from `first` to `last`, both included: handy for expected diffs.
QList<qint64> Span(qint64 first, qint64 last);

}  // namespace varnel::testing

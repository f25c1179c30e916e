// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Patches between whole images, whatever their header kind. A BPS patch is
// made on the game data alone (any copier header left out), so one patch
// serves images with and without a header. An IPS patch gives file offsets,
// as every patcher reads them, of one kind of image, moved by 0x200 for
// the other. The result keeps the patched image's kind.

#include "bps_decoder.h"
#include "byte_span.h"
#include "ips_decoder.h"
#include "result.h"
#include "rom_image.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace varnel {

enum class PatchFormat { Bps, Ips };

// The format of `patch` by its first bytes; fails when it is neither.
Result<PatchFormat> PatchFormatOf(QByteArrayView patch);

// A patch file's contents, read and checked as far as they can be without
// an image (a BPS patch's own CRC-32 included).
struct Patch {
  std::variant<BpsPatch, IpsPatch> contents;

  PatchFormat format() const { return contents.index() == 0 ? PatchFormat::Bps : PatchFormat::Ips; }
  // A BPS patch's metadata, as far as it is kept; empty for one without and
  // for IPS.
  QString metadata() const;
};

// Reads a BPS or IPS patch, or says in one line why it is none.
Result<Patch> ReadPatch(const QByteArray& bytes);

// The patch that makes `modified` from `original`. `metadata` goes into a
// BPS patch; an IPS has no room for it and is refused when it is given.
// BPS is made on the game data alone. IPS gives `original`'s own file
// offsets (0x200 more for a headered one), `modified`'s game data taken in
// `original`'s kind, so copier headers never become records; an IPS that
// would make the image shorter is refused, as applying one is.
Result<QByteArray> CreatePatch(QByteArrayView original, QByteArrayView modified, PatchFormat format,
                               const QString& metadata = {});

// The runs of adjacent bytes in which two images of the same size and
// header kind differ, in order, where the editors count them (in an image
// with a copier header: FileOffsetFor gives the file's own offsets).
std::vector<ByteRun> ChangedRuns(QByteArrayView before, QByteArrayView after, HeaderKind kind);

// How many bytes two images differ in, over the length they share.
qint64 ChangedByteCount(QByteArrayView before, QByteArrayView after);

struct ApplyOptions {
  // IPS: the header kind of the image the patch was made for, whose file
  // offsets its records give (a headered image's offset 0x200 is the first
  // byte of game data); by default the patched image's own kind. A BPS
  // patch finds that out by its CRC-32.
  std::optional<HeaderKind> ipsMadeFor;
  // IPS: a record past the end makes the image longer instead of being
  // refused.
  bool grow = false;
};

struct PatchedImage {
  PatchFormat format = PatchFormat::Bps;
  QByteArray bytes;  // the new image, of the patched image's header kind
  QByteArray image;  // the image the patch was applied to (shared, not copied)
  HeaderKind header = HeaderKind::None;
  // The size changed: the result cannot be written over the image in place.
  bool resized = false;
  QString metadata;            // a BPS patch's, when it has one: its first kBpsMetadataKept bytes
  qint64 metadataLeftOut = 0;  // its bytes past those kept
  // IPS: the kind of image its offsets were read for.
  std::optional<HeaderKind> ipsMadeFor;
  // Where `bytes` may differ from `image` (file offsets, merged), when the
  // patch says: every other byte is the image's own. Unknown (compare
  // everything) for a result of another size.
  std::optional<std::vector<ByteSpan>> touched;

  // What to write in place (empty when resized). Made when asked for: only
  // a write in place needs them, and they can hold every byte.
  std::vector<ByteRun> runs() const;
  // How many bytes the patch changes in place (0 when resized).
  qint64 changedCount() const;
};

// Applies `patch` to `image`, or says in one line why not; nothing is
// produced then.
//  - BPS: the patch's source CRC-32 is matched against the game data, then
//    against the whole file with its copier header; the message of a
//    mismatch gives the CRC expected and those found. The target's CRC-32
//    is checked before the result is given.
//  - IPS: offsets are file offsets of an image of `ipsMadeFor`'s kind,
//    moved by 0x200 when the image is of the other kind. A record that
//    would land before the game data or past the end is refused, and so
//    is a size after "EOF" that would cut the image. Without
//    `ipsMadeFor`, a patch that leaves a right internal checksum wrong,
//    and right when read for the other kind, is refused naming the option
//    for that kind.
// Either is refused when its result's size would make it read as the other
// header kind.
Result<PatchedImage> ApplyPatch(const Patch& patch, const QByteArray& image, ApplyOptions options = {});

}  // namespace varnel

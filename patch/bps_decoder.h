// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and applying a BPS patch. Nothing a patch claims makes memory
// grow past the target it describes, and that is refused above
// kLargestImage; every refusal is one line saying what is wrong.

#include "byte_span.h"
#include "result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace varnel {

// How much of a patch's metadata is kept as text: a patch may carry tens of
// megabytes of it, and no one reads more than a few pages.
inline constexpr qsizetype kBpsMetadataKept = 4096;

// A patch whose frame and own CRC-32 have been checked.
struct BpsPatch {
  QByteArray bytes;  // the whole patch
  std::uint64_t sourceSize = 0;
  std::uint64_t targetSize = 0;
  // The metadata's first kBpsMetadataKept bytes as UTF-8 text, cut between
  // two characters; empty when there is none.
  QString metadata;
  qint64 metadataLeftOut = 0;  // its bytes past those kept
  qsizetype actionsAt = 0;     // the actions run from here to the three CRC-32s
  std::uint32_t sourceCrc = 0;
  std::uint32_t targetCrc = 0;
};

bool LooksLikeBps(QByteArrayView patch);

// Checks the magic, the patch's own CRC-32, the sizes and the metadata.
Result<BpsPatch> ReadBps(const QByteArray& patch);

// Why `source` is not the one `patch` was made from (its size or CRC-32),
// or an empty text when it is. `crc` is the CRC-32 of `source`.
QString BpsSourceMismatch(const BpsPatch& patch, QByteArrayView source, std::uint32_t crc);

// The target the actions build from `source`, which the caller has matched
// to the patch (BpsSourceMismatch), behind the bytes `before` (a copier
// header) in one buffer. Refuses an action that reaches outside the source
// or the target, actions that leave the target short, and a target whose
// CRC-32 is not the patch's. `written`, when given, gets the stretches of
// the target (offsets after `before`) made by any action but a read of the
// source at the same offset: the only ones that can differ from it.
Result<QByteArray> BuildBpsTarget(const BpsPatch& patch, QByteArrayView source, QByteArrayView before = {},
                                  std::vector<ByteSpan>* written = nullptr);

// BpsSourceMismatch, then BuildBpsTarget.
Result<QByteArray> ApplyBps(const BpsPatch& patch, QByteArrayView source);

}  // namespace varnel

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and applying an IPS patch. An IPS has no checksum: where its
// records land is checked against the data they are written into.

#include "result.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

namespace varnel {

struct IpsRecord {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  qsizetype dataAt = -1;  // its bytes in the patch; -1 for a run
  std::uint8_t fill = 0;  // a run's byte
};

struct IpsPatch {
  QByteArray bytes;  // the whole patch
  std::vector<IpsRecord> records;
  std::optional<std::uint32_t> cutTo;  // the size after "EOF" that some patchers add
};

bool LooksLikeIps(QByteArrayView patch);

// Checks the frame: magic, whole records, the end marker, nothing after it
// but a 3-byte size. Offsets are checked when the records are placed.
Result<IpsPatch> ReadIps(const QByteArray& patch);

// Writes the records into `data` at `base` plus each offset, then cuts it
// to `base` plus the patch's size if it gives one. The caller has checked
// that every record falls inside `data` (grown first if it should grow).
void WriteIpsRecords(const IpsPatch& patch, QByteArray& data, qsizetype base);

}  // namespace varnel

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ips_decoder.h"

#include "ips_format.h"
#include "patch_text.h"

#include <cstring>

namespace varnel {
namespace {

template <int kWidth>
std::uint32_t BigEndian(QByteArrayView bytes, qsizetype at) {
  std::uint32_t value = 0;
  for (int i = 0; i < kWidth; ++i) value = (value << 8) | std::uint8_t(bytes[at + i]);
  return value;
}

Fault CutShort(qsizetype recordAt) {
  return Fail(QStringLiteral("The patch is cut short: the record at byte %1 runs past its end.")
                  .arg(HexOffset(recordAt)));
}

}  // namespace

bool LooksLikeIps(QByteArrayView patch) { return patch.startsWith(kIpsMagic); }

Result<IpsPatch> ReadIps(const QByteArray& patch) {
  if (!kIpsMagic.startsWith(patch.first(qMin(patch.size(), kIpsMagic.size())))) {
    return Fail(QStringLiteral("This is not an IPS patch: it does not begin with \"PATCH\"."));
  }
  IpsPatch read;
  read.bytes = patch;
  qsizetype at = kIpsMagic.size();
  for (;;) {
    if (patch.size() - at < 3) {
      return Fail(QStringLiteral("The patch is cut short: it ends at byte %1 without its end marker \"EOF\".")
                      .arg(HexOffset(patch.size())));
    }
    if (QByteArrayView(patch).sliced(at, 3) == kIpsEnd) break;
    const qsizetype recordAt = at;
    if (patch.size() - at < 5) return CutShort(recordAt);
    IpsRecord record;
    record.offset = BigEndian<3>(patch, at);
    record.length = BigEndian<2>(patch, at + 3);
    at += 5;
    if (record.length == 0) {
      if (patch.size() - at < 3) return CutShort(recordAt);
      record.length = BigEndian<2>(patch, at);
      record.fill = std::uint8_t(patch[at + 2]);
      at += 3;
      if (record.length == 0) {
        return Fail(QStringLiteral("The patch is damaged: the run at byte %1 repeats its byte 0 times.")
                        .arg(HexOffset(recordAt)));
      }
    } else {
      if (patch.size() - at < qsizetype(record.length)) return CutShort(recordAt);
      record.dataAt = at;
      at += record.length;
    }
    read.records.push_back(record);
  }
  at += kIpsEnd.size();
  const qsizetype after = patch.size() - at;
  if (after == 3) {
    read.cutTo = BigEndian<3>(patch, at);
  } else if (after != 0) {
    // Also what a record at 0x454F46 leaves behind: its offset read as "EOF".
    return Fail(QStringLiteral("The patch is damaged: %1 bytes follow its end marker \"EOF\" at byte %2.")
                    .arg(after)
                    .arg(HexOffset(at - kIpsEnd.size())));
  }
  return read;
}

void WriteIpsRecords(const IpsPatch& patch, QByteArray& data, qsizetype base) {
  char* out = data.data();
  for (const IpsRecord& record : patch.records) {
    char* to = out + base + record.offset;
    if (record.dataAt < 0) {
      std::memset(to, record.fill, record.length);
    } else {
      std::memcpy(to, patch.bytes.constData() + record.dataAt, record.length);
    }
  }
  if (patch.cutTo && base + qsizetype(*patch.cutTo) < data.size())
    data.truncate(base + qsizetype(*patch.cutTo));
}

}  // namespace varnel

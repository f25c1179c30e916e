// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_streams.h"

#include <algorithm>

namespace varnel::tool {

Result<QByteArray> ReadAtMost(QIODevice& device, qint64 most) {
  constexpr qint64 kChunk = 1 << 16;
  QByteArray bytes;
  // A pipe gives what has arrived so far: read until it says it has ended.
  for (;;) {
    const qint64 wanted = most < 0 ? kChunk : std::min(kChunk, most - bytes.size());
    if (wanted <= 0) return bytes;
    const qsizetype had = bytes.size();
    bytes.resize(had + wanted);
    const qint64 got = device.read(bytes.data() + had, wanted);
    if (got < 0) return Fail(device.errorString());
    bytes.resize(had + got);
    if (got == 0) return bytes;
  }
}

}  // namespace varnel::tool

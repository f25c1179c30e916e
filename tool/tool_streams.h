// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files that may be streams: "-" for standard input or output, and pipes,
// /dev/stdin or a process substitution wherever a file is read.

#include "result.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <chrono>

namespace varnel::tool {

// "-" names standard input where a file is read, standard output where one
// is written.
inline bool IsStandardStream(const QString& path) { return path == u"-"; }

// What messages call standard input where they would name a file.
inline QString StandardInputName() { return QStringLiteral("standard input"); }

// Why "-" cannot stand for an image: an image is read where its tables lie
// and written in place, which a stream allows neither.
inline QString ImageNotFromStream() {
  return QStringLiteral(
      "an image cannot come from standard input: name its file (./- for a file called '-')");
}

// Reads `device` to its end, or only its first `most` bytes when `most` is
// not negative. A pipe or a device tells no size beforehand, and a file can
// grow while it is read, so none is trusted: ask for one byte more than a
// limit to learn whether the limit was passed. Fails with the device's
// reason when a read fails.
Result<QByteArray> ReadAtMost(QIODevice& device, qint64 most);

// How long a read waits for the next bytes of a pipe or a device.
inline constexpr std::chrono::milliseconds kStreamPatience{5000};

// Reads the file `path` names, to its end or its first `most` bytes (ask
// for one more than a limit, as for ReadAtMost). A regular file is read as
// it is; anything else (a FIFO, a process substitution, a device) as its
// bytes arrive, and given up when none has come for `patience`: a FIFO
// without a writer sends nothing, ever. `most` bounds the whole read.
Result<QByteArray> ReadNamedAtMost(const QString& path, qint64 most,
                                   std::chrono::milliseconds patience = kStreamPatience);

// The same read of `fd`, open already (standard input): a stream is polled
// before each read, so it need not be non-blocking, and the description
// it shares with other processes is left as it is.
Result<QByteArray> ReadOpenAtMost(int fd, qint64 most, std::chrono::milliseconds patience = kStreamPatience);

}  // namespace varnel::tool

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a command's output lands. A regular file is replaced whole, by a
// file renamed over it; a character device, or a FIFO that a program reads,
// is written into and stays what it was; nothing else is written, and no
// write waits for a reader that is not there.

#include "file_descriptor.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace varnel::tool {

// What is written: text may go to a terminal, an image or a patch not.
enum class OutputContent : std::uint8_t { Text, Bytes };

struct OutputPlace {
  // The regular file to replace, or to make, with symbolic links followed:
  // a link stays a link and the file it names is written. Empty otherwise.
  QString file;
  // The character device or FIFO to write into, open; closed otherwise.
  FileDescriptor stream;
  // Why nothing may be written there, naming the path; empty when it may.
  QString refusal;
};

// Decides for `path` as it is now, opening it when it is a stream. A FIFO
// is opened without waiting: one that no program reads is refused. A
// dangling symbolic link makes the file it names, as a shell's > does.
OutputPlace PlaceOutput(const QString& path, OutputContent content);

// Writes all of `bytes` into `stream`: 0 or the system's error number.
int WriteInto(const FileDescriptor& stream, QByteArrayView bytes);

// Whether `path` is this process's standard output by a name such as
// /dev/stdout: what is written there is the output, and nothing may follow.
bool IsOwnStandardOutput(const QString& path);

}  // namespace varnel::tool

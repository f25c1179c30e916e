// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where an export's texts land: files written whole or not at all.

#include "tool_command.h"

#include <QList>
#include <QString>

#include <utility>

namespace varnel::tool {

// A file's path and the text it is to hold.
using TextFiles = QList<std::pair<QString, QString>>;

// Writes each text to its file: every file is written in full beside its
// target before any is renamed over it, so no half file is ever seen and a
// failed write replaces nothing. The renames come one after another: should
// one fail, those before it are done, and the message names them. Unlike
// QSaveFile, no flush to the disk: an export is a copy of what the image
// holds and is made again in a moment, and a flush per file would cost more
// than the whole export.
//
// A symbolic link stays a link: the file it names is written. A lone file
// whose target is a stream (a FIFO a program reads, /dev/stdout, a process
// substitution, a character device) is written into directly: a stream
// cannot be replaced. Anything else that is no regular file (a folder, a
// block device, a socket, a FIFO without a reader) is refused, and so is a
// stream among several files. False, after complaining, when anything
// failed.
bool WriteFiles(ToolIo& io, const QString& command, const TextFiles& files);

}  // namespace varnel::tool

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files of the patch and header commands: images and patches read
// whole, within bounds, and a new file written whole or not at all, never
// over one of the command's own inputs.

#include "output_guard.h"
#include "tool_command.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace varnel::tool {

// The image that `call`'s operand `operand` names, read whole (a regular
// file, at most the largest image taken), or nullopt after complaining.
std::optional<QByteArray> ReadImageFile(ToolIo& io, const Invocation& call, qsizetype operand);

// A patch read whole; any readable file or stream will do, read no further
// than the largest patch taken, so a claim of size cannot make memory grow.
// A stream that sends nothing for a while is given up (ReadNamedAtMost).
// "-" is standard input, read alike (ToolIo::readInputBytes).
std::optional<QByteArray> ReadPatchFile(ToolIo& io, const Invocation& call, qsizetype operand);

// The same read of the patch at `path`; fails with the clause that says
// why, calling the patch `name` ("'hack.bps' (patch 2 of 3)").
Result<QByteArray> ReadPatchBytes(ToolIo& io, const QString& path, const QString& name);

// What messages call the patch at `path`: its name quoted, or standard input.
QString PatchName(const QString& path);

// Whether the file at `path` is a regular file that begins as a BPS or IPS
// patch does.
bool LooksLikePatchFile(const QString& path);

// "--output", the file a command writes.
inline const QString kOutputOption = QStringLiteral("--output");

// Whether `call`'s -o may not be written: "-", or one of its operands (the
// files it reads) by any name, or an image's backup or journal. Complains
// when so. Commands ask first,
// before reading anything.
bool RefusedOutput(ToolIo& io, const Invocation& call);

// Writes `bytes` to `call`'s -o as PlaceOutput decides: a regular file
// through a temporary file renamed over it, so a failure leaves whatever
// was there; a character device or a FIFO with a reader by writing into
// it; nothing else. RefusedOutput is asked again right before. False after
// complaining.
bool WriteOutputFile(ToolIo& io, const Invocation& call, const QByteArray& bytes);

// Whether a command may report on standard output what it wrote to -o: not
// when -o is standard output itself (/dev/stdout), which holds the bytes.
bool SaysWhatItWrote(const Invocation& call);

// "3,112": counts of bytes as messages give them.
QString CountText(qint64 n);

}  // namespace varnel::tool

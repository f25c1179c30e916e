// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The copy of an image kept beside it before its first change: "<file>.bak".

#include "file_descriptor.h"
#include "result.h"

#include <QString>

#include <cstdint>

namespace varnel {

// "<path>.bak", the name shortened when too long (name_beside.h).
QString BackupPathFor(const QString& imagePath);

enum class Backup : std::uint8_t { Made, AlreadyThere };

// Copies the image to BackupPathFor(imagePath) unless that already exists
// (it keeps the oldest copy and is never overwritten). Only a regular file
// of the image's size counts as one: a folder, a pipe, any symbolic link or
// a file of another size at that name is a failure, and is left as it is.
// Temporary copies a killed run left behind are removed first. The copy is written
// to a temporary file in the same folder, flushed, and only then given its
// name, so a half backup never exists under it. A failure says, for the
// user, what went wrong. `locked`, when given, is the image already open
// and locked by the caller's bracket: the copy is taken from it, of the
// file as that bracket sees it.
Result<Backup> BackUpImage(const QString& imagePath, const FileDescriptor* locked = nullptr);

}  // namespace varnel

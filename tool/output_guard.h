// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// No output of varnel-tool lands on an image, its backup or its journal.

#include <QString>

namespace varnel::tool {

// Whether `a` and `b` name one file (the same device and inode, whatever
// the names, links included); false when either does not exist.
bool SameFile(const QString& a, const QString& b);  // NOLINT(bugprone-easily-swappable-parameters)

// Why `output` must not be written by a command that read `image`: it is
// the image, its backup or its journal, by name, through a symbolic link or
// as a hard link (the same device and inode). Empty when it may be.
QString OutputRefusal(const QString& output, const QString& image);

// The same for a command that reads no image: `output` named as the backup
// or the journal of an image beside it ("game.smc.bak" while "game.smc"
// exists). Empty when it may be written.
QString BacksUpAnImage(const QString& output);

}  // namespace varnel::tool

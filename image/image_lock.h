// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The advisory lock every program of the suite takes on an image for the
// span of one read, compare and write: an open-file-description lock, so
// it belongs to the open file and ends when it closes.

#include "file_descriptor.h"
#include "result.h"

#include <QString>

namespace varnel {

enum class LockKind { Shared, Exclusive };

// Locks all of the file open as `fd`, waiting a bounded time (about two
// seconds) for another holder. A failure names `path` and says that another
// program is writing the image.
Status LockImage(const FileDescriptor& fd, const QString& path, LockKind kind);

// Tests: how long LockImage waits, in milliseconds (0 restores the default).
void SetImageLockWaitForTesting(int milliseconds);

}  // namespace varnel

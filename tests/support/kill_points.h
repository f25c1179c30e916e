// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A write killed at each of its points: a child process runs the write and
// kills itself (SIGKILL, as a crash or a power loss would end it) after its
// n-th write step, for n = 1, 2, ... until a write runs to its end.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace varnel::testing {

// For each n, runs `write` in a child killed after step n, then `check(n,
// killed)` in this process; stops after the first child that was not
// killed. Gives how many steps a whole write has, or -1 when a child failed
// (its write gave false) or ran into a hundred steps.
int ForEachKillPoint(const std::function<bool()>& write,
                     const std::function<void(int n, bool killed)>& check);

// Puts `bytes` back as the whole file at `path`, and removes its journal.
void ResetFile(const QString& path, const QByteArray& bytes);

// Where a journal keeps the image's device number and the change's count
// of fields (little-endian, 8 and 4 bytes).
inline constexpr qsizetype kJournalDeviceAt = 8;
inline constexpr qsizetype kJournalFieldsAt = 32;
// Puts `value` into the journal at `journalPath` at `at` (`bytes` long)
// and makes its checksum right again: a journal as another device, or
// another program, would have left it.
void RewriteJournalNumber(const QString& journalPath, qsizetype at, std::uint64_t value, int bytes);

}  // namespace varnel::testing

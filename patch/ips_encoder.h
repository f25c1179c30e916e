// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Making an IPS patch: one record per changed stretch (stretches a few
// bytes apart joined), a run record where it is shorter, and the size to
// cut to after "EOF" when the target is shorter than the source.

#include "result.h"

#include <QByteArray>
#include <QByteArrayView>

namespace varnel {

// The patch that makes `target` from `source`, each offset `base` plus the
// position in them: the bytes before `base` (a copier header) are left as
// they are. Refuses a change at or past 16 MiB, which three bytes of offset
// cannot reach. No record starts at 0x454F46, whose offset would read as
// "EOF": it starts a byte earlier.
Result<QByteArray> EncodeIps(QByteArrayView source, QByteArrayView target, qsizetype base = 0);

}  // namespace varnel

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names of the files kept beside an image (its journal, its backup and
// their temporary copies): the image's name and a suffix, shortened when
// that would be longer than a file name may be.

#include <QByteArray>
#include <QString>

namespace varnel {

// The longest file name (not path) the file systems of Linux take, in bytes.
inline constexpr qsizetype kLongestFileName = 255;

// `name` (a file name in the system's encoding) when `name` + `room` bytes
// fit in a file name; otherwise its start, cut at a character's edge, then
// "~" and a hash of the whole name, so that two long names sharing their
// start still get names of their own.
QByteArray FittedName(const QByteArray& name, qsizetype room);

// "<path><suffix>" in the same folder, the file name fitted for `suffix`.
QString PathBeside(const QString& path, const QString& suffix);

}  // namespace varnel

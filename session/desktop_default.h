// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's default application for a file, as xdg-mime names it, and
// the command line its desktop entry runs.

#include <QString>
#include <QStringList>

#include <optional>

namespace varnel {

// The MIME types asked about for `path`: its own type as the MIME database
// names it, then the types SNES images go by.
QStringList ImageMimeTypes(const QString& path);

// The desktop entry id ("snes9x.desktop") of the default application for
// `mimeType`, as `xdg-mime query default` (found on PATH) names it; nullopt
// when xdg-mime is missing, fails or names none.
std::optional<QString> DefaultApplicationId(const QString& mimeType);

// Whether `id` is the desktop entry of one of this suite's programs.
bool IsSuiteEntry(const QString& id);

// The Exec= line of the [Desktop Entry] group of the entry named `id` in
// the applications folder of $XDG_DATA_HOME or else $XDG_DATA_DIRS, its
// key-file escapes undone; nullopt when no entry there has one.
std::optional<QString> DesktopEntryExec(const QString& id);

}  // namespace varnel

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the programs hand an address to the desktop (the user guide,
// the project's page), so tests can answer instead of a browser.

#include <QUrl>

#include <functional>

namespace varnel {

// Gives true when the desktop took the address.
using UrlOpener = std::function<bool(const QUrl& url)>;

// Opens `url` with the desktop's program for it (QDesktopServices), or with
// the opener installed in its place.
bool OpenUrl(const QUrl& url);

// Installs `opener` and returns the one it replaces; an empty opener
// restores the desktop's.
UrlOpener InstallUrlOpener(UrlOpener opener);

}  // namespace varnel

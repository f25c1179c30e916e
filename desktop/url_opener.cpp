// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "url_opener.h"

#include <QDesktopServices>

namespace varnel {
namespace {

// A function-local static holding the installed opener, created on first use; while it is empty,
// OpenUrl falls back to the desktop.
UrlOpener& Installed() {
  static UrlOpener opener;
  return opener;
}

}  // namespace

bool OpenUrl(const QUrl& url) {
  const UrlOpener& opener = Installed();
  // With no opener installed, the address goes to QDesktopServices, and its answer is returned.
  return opener ? opener(url) : QDesktopServices::openUrl(url);
}

// std::exchange stores the new opener and returns the old one, so the caller can put it back
// later.
UrlOpener InstallUrlOpener(UrlOpener opener) { return std::exchange(Installed(), std::move(opener)); }

}  // namespace varnel

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The images last opened by any program of the suite, newest first, kept in
// one settings file they share.

#include <QString>
#include <QStringList>

namespace varnel {

class RecentImages {
 public:
  static constexpr qsizetype kMost = 10;

  // The list kept in the settings file at `settingsFile`.
  explicit RecentImages(QString settingsFile = DefaultFile());

  // Newest first; files that no longer exist are left out.
  QStringList list() const;
  // `path` was opened: it goes first (once), the oldest beyond kMost go.
  void add(const QString& path);

  // The suite's own file under the user's configuration folder
  // ($XDG_CONFIG_HOME/varnel/recent-images.conf).
  static QString DefaultFile();

 private:
  QStringList stored() const;

  QString file_;
};

}  // namespace varnel

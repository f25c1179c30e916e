// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the whole-process benchmarks share: where the programs are and how a
// child's rusage reads in seconds.

#include <QFileInfo>
#include <QString>

#include <sys/time.h>

#include <string>

namespace varnel::bench {

inline double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// The programs are built beside the benchmarks.
inline std::string ProgramFolder() {
  return QFileInfo(QStringLiteral("/proc/self/exe"))
      .canonicalFilePath()
      .section(QLatin1Char('/'), 0, -2)
      .toStdString();
}

}  // namespace varnel::bench

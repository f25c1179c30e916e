// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in emulator for tests: a shell script that records each start,
// its arguments and the bytes of the file its last argument names as they
// were when it ran, then sleeps, so a test sees whether its starter waited.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace varnel::testing {

class EmulatorScript {
 public:
  explicit EmulatorScript(int sleepSeconds = 5);

  QString path() const { return path_; }
  // How often it was started (every start, also one still running).
  int starts() const;
  // Whether a start has recorded its arguments and copy.
  bool ran() const;
  // Whether a start has slept to its end.
  bool ended() const;
  QStringList arguments() const;  // of the last start
  QByteArray copy() const;        // the last argument's file, as it ran

 private:
  QByteArray read(const QString& name) const;

  QTemporaryDir dir_;
  QString path_;
};

}  // namespace varnel::testing

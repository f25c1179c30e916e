// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "kill_points.h"

#include "image_journal.h"

#include <QFile>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace varnel::testing {

int ForEachKillPoint(const std::function<bool()>& write,
                     const std::function<void(int n, bool killed)>& check) {
  for (int n = 1; n <= 100; ++n) {
    const pid_t child = ::fork();
    if (child == 0) {
      KillAfterWriteStepForTesting(n);
      ::_exit(write() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) return -1;
    check(n, killed);
    if (!killed) return n - 1;
  }
  return -1;
}

void ResetFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::ReadWrite)) file.write(bytes);
  QFile::remove(JournalPathFor(path));
}

void RewriteJournalNumber(const QString& journalPath, qsizetype at, std::uint64_t value, int bytes) {
  QFile file(journalPath);
  if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return;
  QByteArray journal = file.readAll();
  if (journal.size() < at + bytes + 8) return;
  for (int i = 0; i < bytes; ++i) journal[at + i] = char(value >> (8 * i));
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : journal.first(journal.size() - 8)) hash = (hash ^ std::uint8_t(c)) * 0x100000001b3ULL;
  for (int i = 0; i < 8; ++i) journal[journal.size() - 8 + i] = char(hash >> (8 * i));
  file.seek(0);
  file.write(journal);
}

}  // namespace varnel::testing

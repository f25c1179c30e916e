// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_default.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace varnel {
namespace {

// xdg-mime is a shell script that reads a few small files: a second is
// plenty, and a hung one must not hold the window long.
constexpr int kQueryMilliseconds = 3000;

// The user's folder comes first, so its entries shadow the system's. An unset or empty variable
// falls back to the usual default, and SkipEmptyParts drops the gaps in "a::b".
QStringList DataFolders() {
  QString home = qEnvironmentVariable("XDG_DATA_HOME");
  if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share");
  QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
  if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
  QStringList folders{home};
  for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) folders << dir;
  return folders;
}

// A key file's value escapes: \s, \n, \t, \r and \\.
QString UndoValueEscapes(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    // A backslash at the very end of the value has nothing to escape and is kept as written.
    if (c != QLatin1Char('\\') || i + 1 == value.size()) {
      out += c;
      continue;
    }
    // Both characters are consumed, so "a\\sb" (backslash, backslash, s) gives "a\sb", not "a b".
    const QChar next = value.at(++i);
    switch (next.unicode()) {
      case 's': out += QLatin1Char(' '); break;
      case 'n': out += QLatin1Char('\n'); break;
      case 't': out += QLatin1Char('\t'); break;
      case 'r': out += QLatin1Char('\r'); break;
      case '\\': out += QLatin1Char('\\'); break;
      // An unknown pair such as "\x" is kept whole, for the command splitter to see.
      default: out += c; out += next;
    }
  }
  return out;
}

std::optional<QString> ExecOf(const QString& entryPath) {
  QFile file(entryPath);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  bool inEntry = false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      // Each group header switches the state, so keys in other groups, such as desktop actions,
      // are skipped.
      inEntry = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    if (!inEntry) continue;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // The key is compared whole, after trimming, so "Exec = x" matches but "TryExec" and
    // "Exec[de]" do not.
    if (equals < 0 || line.left(equals).trimmed() != QLatin1String("Exec")) continue;
    const QString exec = UndoValueEscapes(line.mid(equals + 1).trimmed());
    // The first Exec key decides: an empty one ends the search rather than letting a later one
    // count.
    if (exec.isEmpty()) return std::nullopt;
    return exec;
  }
  return std::nullopt;
}

}  // namespace

QStringList ImageMimeTypes(const QString& path) {
  QStringList types;
  const QMimeType own = QMimeDatabase().mimeTypeForFile(path);
  // The default type is the database's fallback for unknown content and says nothing about the
  // image.
  if (own.isValid() && !own.isDefault()) types << own.name();
  for (const char* known : {"application/vnd.nintendo.snes.rom", "application/x-snes-rom"}) {
    const QString type = QString::fromLatin1(known);
    // This skips a type the database already gave, so no type is asked about twice.
    if (!types.contains(type)) types << type;
  }
  return types;
}

std::optional<QString> DefaultApplicationId(const QString& mimeType) {
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (xdgMime.isEmpty()) return std::nullopt;
  QProcess query;
  query.setProgram(xdgMime);
  query.setArguments({QStringLiteral("query"), QStringLiteral("default"), mimeType});
  // With no input and its errors discarded, the script cannot wait on the terminal or clutter it.
  query.setStandardInputFile(QProcess::nullDevice());
  query.setStandardErrorFile(QProcess::nullDevice());
  query.start();
  if (!query.waitForFinished(kQueryMilliseconds)) {
    query.kill();
    // After kill, the wait reaps the process before the QProcess object is destroyed.
    query.waitForFinished();
    return std::nullopt;
  }
  if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return std::nullopt;
  // Only the first line of output counts, trimmed of its newline.
  const QString id =
      QString::fromUtf8(query.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
  // An id is a file name: anything with a slash is no entry to look up.
  if (!id.endsWith(QLatin1String(".desktop")) || id.contains(QLatin1Char('/'))) return std::nullopt;
  return id;
}

bool IsSuiteEntry(const QString& id) {
  return id.startsWith(QLatin1String("org.example.varnel.")) && id.endsWith(QLatin1String(".desktop"));
}

std::optional<QString> DesktopEntryExec(const QString& id) {
  // The first folder that holds the entry decides, as for the desktop.
  for (const QString& folder : DataFolders()) {
    const QString entry = folder + QStringLiteral("/applications/") + id;
    // The first folder that holds the file decides even when that entry has no Exec; later folders
    // are not tried.
    if (QFile::exists(entry)) return ExecOf(entry);
  }
  return std::nullopt;
}

}  // namespace varnel

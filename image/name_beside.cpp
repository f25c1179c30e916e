// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "name_beside.h"

#include <QFile>

#include <cstdint>

namespace varnel {
namespace {

// "~" and 16 hex digits.
constexpr qsizetype kHashLength = 17;

QByteArray NameHash(const QByteArray& name) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : name) hash = (hash ^ std::uint8_t(c)) * 0x100000001b3ULL;
  return "~" + QByteArray::number(qulonglong(hash), 16).rightJustified(16, '0');
}

}  // namespace

QByteArray FittedName(const QByteArray& name, qsizetype room) {
  if (name.size() + room <= kLongestFileName) return name;
  qsizetype keep = qMax<qsizetype>(0, kLongestFileName - room - kHashLength);
  // Never half a UTF-8 character: continuation bytes are 10xxxxxx.
  while (keep > 0 && keep < name.size() && (std::uint8_t(name[keep]) & 0xC0) == 0x80) --keep;
  return name.left(keep) + NameHash(name);
}

QString PathBeside(const QString& path, const QString& suffix) {
  const QByteArray encoded = QFile::encodeName(path);
  const qsizetype slash = encoded.lastIndexOf('/');
  const QByteArray folder = encoded.left(slash + 1);
  const QByteArray name = encoded.mid(slash + 1);
  const QByteArray tail = QFile::encodeName(suffix);
  return QFile::decodeName(folder + FittedName(name, tail.size()) + tail);
}

}  // namespace varnel

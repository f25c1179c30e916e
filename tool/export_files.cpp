// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_files.h"

#include "quoted_name.h"
#include "rom_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace varnel::tool {
namespace {

constexpr int kMostPartNames = 100;  // ".x.csv.0.part" to ".x.csv.99.part"

bool IsStream(const QFileInfo& target) { return target.exists() && !target.isFile() && !target.isDir(); }

class FileWriter {
 public:
  FileWriter(ToolIo& io, const QString& command) : io_(io), command_(command) {}

  bool write(const TextFiles& files) {
    for (const auto& [path, text] : files) {
      if (const QFileInfo target(path); target.exists() && !target.isFile()) {
        return giveUp(path, QStringLiteral("it is not a regular file"));
      }
    }
    for (const auto& file : files) {
      if (!writePart(file)) return false;
    }
    return renameParts(files);
  }

  // Straight into the stream the file's path names.
  bool writeStream(const std::pair<QString, QString>& file) {
    const auto& [path, text] = file;
    QFile stream(path);
    const QByteArray bytes = text.toUtf8();
    if (!stream.open(QIODevice::WriteOnly) || stream.write(bytes) != bytes.size() || !stream.flush())
      return giveUp(path, stream.errorString());
    return true;
  }

 private:
  bool giveUp(const QString& path, const QString& reason) {
    for (const QString& part : written_) QFile::remove(part);
    Complain(io_, command_, QStringLiteral("cannot write %1: %2").arg(QuotedName(path), reason));
    return false;
  }

  // A new file beside `target` that no one else uses.
  static bool OpenPart(const QFileInfo& target, QFile& part) {
    for (int n = 0; n < kMostPartNames; ++n) {
      part.setFileName(target.dir().filePath(QStringLiteral(".%1.%2.part").arg(target.fileName()).arg(n)));
      if (part.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
      if (!part.exists()) return false;  // not taken, so the folder refuses
    }
    return false;
  }

  bool writePart(const std::pair<QString, QString>& file) {
    const auto& [path, text] = file;
    const QFileInfo target(path);
    QFile part;
    if (!OpenPart(target, part)) return giveUp(path, part.errorString());
    written_ << part.fileName();
    const QByteArray bytes = text.toUtf8();
    if (part.write(bytes) != bytes.size() || !part.flush()) return giveUp(path, part.errorString());
    part.close();
    if (target.exists()) part.setPermissions(QFile::permissions(path));
    return true;
  }

  bool renameParts(const TextFiles& files) {
    for (qsizetype f = 0; f < files.size(); ++f) {
      if (std::rename(QFile::encodeName(written_[f]).constData(),
                      QFile::encodeName(files[f].first).constData()) == 0)
        continue;
      QString reason = SystemReason(errno);
      QStringList replaced;
      for (qsizetype done = 0; done < f; ++done) replaced << QuotedName(files[done].first);
      if (!replaced.isEmpty())
        reason += QStringLiteral(" (already replaced: %1)").arg(replaced.join(QStringLiteral(", ")));
      written_ = written_.mid(f);
      return giveUp(files[f].first, reason);
    }
    return true;
  }

  ToolIo& io_;
  const QString& command_;
  QStringList written_;  // the files beside the targets, in order
};

}  // namespace

bool WriteFiles(ToolIo& io, const QString& command, const TextFiles& files) {
  FileWriter writer(io, command);
  if (files.size() == 1 && IsStream(QFileInfo(files[0].first))) return writer.writeStream(files[0]);
  return writer.write(files);
}

}  // namespace varnel::tool

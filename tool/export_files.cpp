// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_files.h"

#include "output_place.h"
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

class FileWriter {
 public:
  FileWriter(ToolIo& io, const QString& command) : io_(io), command_(command) {}

  bool write(const TextFiles& files) {
    // Several files are written all or nothing, which a stream cannot be:
    // none is opened, so no reader sees an end.
    for (const auto& [path, text] : files) {
      if (const QFileInfo target(path); files.size() > 1 && target.exists() && !target.isFile())
        return giveUp(path, QStringLiteral("it is not a regular file"));
    }
    QStringList targets;
    for (const auto& [path, text] : files) {
      const OutputPlace place = PlaceOutput(path, OutputContent::Text);
      if (!place.refusal.isEmpty()) return refuse(place.refusal);
      if (place.stream.isOpen()) return writeStream(path, place.stream, text);
      targets << place.file;
    }
    for (qsizetype f = 0; f < files.size(); ++f) {
      if (!writePart(files[f], targets[f])) return false;
    }
    return renameParts(files, targets);
  }

 private:
  bool giveUp(const QString& path, const QString& reason) {
    return refuse(QStringLiteral("cannot write %1: %2").arg(QuotedName(path), reason));
  }

  bool refuse(const QString& message) {
    for (const QString& part : written_) QFile::remove(part);
    Complain(io_, command_, message);
    return false;
  }

  // Straight into the stream the file's path names.
  bool writeStream(const QString& path, const FileDescriptor& stream, const QString& text) {
    if (const int error = WriteInto(stream, text.toUtf8()); error != 0)
      return giveUp(path, SystemReason(error));
    return true;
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

  // `target` is the file `file`'s path names, links followed.
  bool writePart(const std::pair<QString, QString>& file, const QString& target) {
    const auto& [path, text] = file;
    const QFileInfo targetInfo(target);
    QFile part;
    if (!OpenPart(targetInfo, part)) return giveUp(path, part.errorString());
    written_ << part.fileName();
    const QByteArray bytes = text.toUtf8();
    if (part.write(bytes) != bytes.size() || !part.flush()) return giveUp(path, part.errorString());
    part.close();
    if (targetInfo.exists()) part.setPermissions(QFile::permissions(target));
    return true;
  }

  bool renameParts(const TextFiles& files, const QStringList& targets) {
    for (qsizetype f = 0; f < files.size(); ++f) {
      if (std::rename(QFile::encodeName(written_[f]).constData(),
                      QFile::encodeName(targets[f]).constData()) == 0)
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
  return FileWriter(io, command).write(files);
}

}  // namespace varnel::tool

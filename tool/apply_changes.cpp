// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply_changes.h"

#include "quoted_name.h"

#include <QStringList>

namespace varnel::tool {
namespace {

// The guard's questions on the command line, where nobody answers: a field
// another program changed since the read stops the whole write, and so
// does a backup that cannot be made (the guard's own message then says
// that nothing was written).
class ToolGuardQuestions final : public GuardQuestions {
 public:
  explicit ToolGuardQuestions(const ImageFile& image) : image_(image) {}

  OutsideChange outsideChange(const QString& imagePath, const FieldChange& change,
                              std::uint16_t inFile) override {
    outsideChangeFound = QStringLiteral("%1 changed since it was read (%2 holds %3, not %4); nothing written")
                             .arg(QuotedName(imagePath), HexNumber(image_.fileOffset(change.at)),
                                  QString::number(inFile), QString::number(change.loaded));
    return OutsideChange::WriteNothing;
  }
  bool continueWithoutBackup(const QString& /*reason*/) override { return false; }

  QString outsideChangeFound;  // the field that stopped the write, for standard error

 private:
  const ImageFile& image_;
};

}  // namespace

Status ApplyChanges(OpenImage& image, ImageChanges& changes) {
  ToolGuardQuestions questions(image.file());
  Status written = WriteChanges(image, changes, questions);
  if (!questions.outsideChangeFound.isEmpty()) return Status::Failure(questions.outsideChangeFound);
  return written;
}

QString KeptChecksumLine(std::uint16_t before, std::uint16_t after) {
  return QStringLiteral("checksum: %1 -> %2 (kept right)").arg(HexNumber(before, 4), HexNumber(after, 4));
}

QString ReleaseRefusal(const QString& path, const RomHeader& header, bool force) {
  const QStringList findings = ReleaseFindings(header);
  if (findings.isEmpty() || force) return {};
  return QStringLiteral(
             "%1 does not look like the North American release, the one whose offsets this tool writes "
             "at (%2); nothing written, and --force writes anyway")
      .arg(QuotedName(path), findings.join(QStringLiteral("; ")));
}

}  // namespace varnel::tool

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_guard.h"

#include "dialogs.h"
#include "image_backup.h"

#include <QSet>

#include <cstdlib>
#include <optional>

namespace varnel {
namespace {

// Images this run backed up, found backed up, or was told to write without
// a backup: each is asked about at most once.
QSet<QString>& HandledImages() {
  // A function-local static, so one set serves the whole process from first use; only
  // ForgetBackupsForTesting empties it.
  static QSet<QString> handled;
  return handled;
}

// A question stays answered only for the value the user saw.
struct Decision {
  // The file's value when the user answered; a later round that reads another value asks again.
  std::uint16_t inFile;
  bool overwrite;
};

// More rounds than this means another program keeps changing the file.
constexpr int kMostRounds = 8;

std::uint16_t ReadStored(RomImage& image, const FieldChange& change) {
  return change.field->width == FieldWidth::Word ? ReadRomWord(image, change.at)
                                                 : ReadRomByte(image, change.at);
}

void WriteStored(RomImage& image, const FieldChange& change) {
  if (change.field->width == FieldWidth::Word) {
    WriteRomWord(image, change.at, change.wanted);
  } else {
    WriteRomByte(image, change.at, std::uint8_t(change.wanted));
  }
}

// Captions may carry '=' signs, which are removed and trimmed so the question reads "record,
// caption: ...".
QString Caption(const FieldSpec& field) { return QString::fromLatin1(field.caption).remove(u'=').trimmed(); }

}  // namespace

GuardedWrite WriteFieldChanges(const ImageFile& image, RomOffset romEnd, std::span<const FieldChange> changes,
                               GuardQuestions& questions) {
  GuardedWrite result;
  result.now.resize(changes.size());
  if (changes.empty()) return result;
  // One slot per change, kept across rounds, so an answered question is not asked again while the
  // file still holds the value the user saw.
  std::vector<std::optional<Decision>> decisions(changes.size());
  for (int round = 0; round < kMostRounds; ++round) {
    std::vector<std::size_t> undecided;
    std::vector<std::uint16_t> inFile(changes.size());
    bool backupFirst = false;
    result.status = WithRomImage(image, romEnd, [&](RomImage& rom) {
      // Each round is a fresh bracket that reads every stored value again before deciding
      // anything.
      for (std::size_t i = 0; i < changes.size(); ++i) inFile[i] = ReadStored(rom, changes[i]);
      // Nothing is written while a question waits: the answers may change what is.
      for (std::size_t i = 0; i < changes.size(); ++i) {
        const FieldChange& change = changes[i];
        // Outside means the file holds neither the value read earlier nor the wanted one: loaded
        // 10 and wanted 20 with 15 in the file is outside, while 20 in the file is not and needs
        // no write.
        const bool outside = inFile[i] != change.loaded && inFile[i] != change.wanted;
        if (outside && (!decisions[i] || decisions[i]->inFile != inFile[i])) undecided.push_back(i);
      }
      if (!undecided.empty()) return;
      bool writes = false;
      for (std::size_t i = 0; i < changes.size(); ++i) {
        // A field is written when the file differs from the wanted value and either still holds
        // the loaded one or the user chose Overwrite; a value that reaches the second test is
        // outside and has a matching decision, since any undecided one ended the bracket above.
        const bool write =
            inFile[i] != changes[i].wanted && (inFile[i] == changes[i].loaded || decisions[i]->overwrite);
        // The value the field holds once this round is done: the wanted one, or the file's own
        // when it is kept.
        result.now[i] = write ? changes[i].wanted : inFile[i];
        writes = writes || write;
      }
      // The first write to an image in this run ends the bracket unwritten so that BackUpImage
      // copies the file as it was; the next round reads it again and writes.
      if (writes && !HandledImages().contains(image.path)) {
        backupFirst = true;  // the copy is taken of the file before this bracket writes
        return;
      }
      for (std::size_t i = 0; i < changes.size(); ++i) {
        if (result.now[i] != inFile[i]) WriteStored(rom, changes[i]);
      }
    });
    if (!result.status.ok()) return result;
    if (!undecided.empty()) {
      for (const std::size_t i : undecided) {
        const OutsideChange choice = questions.outsideChange(image.path, changes[i], inFile[i]);
        if (choice == OutsideChange::WriteNothing) {
          result.status = Status::Failure(
              QStringLiteral("\"%1\" was changed by another program after it was read; nothing was written.")
                  .arg(image.path));
          return result;
        }
        decisions[i] = Decision{inFile[i], choice == OutsideChange::Overwrite};
      }
      // Starts over from the read, since the file may have changed while the questions waited.
      continue;
    }
    // Here the bracket either wrote or had nothing to write.
    if (!backupFirst) return result;
    const BackupResult backup = BackUpImage(image.path);
    if (backup.outcome == BackupResult::Failed && !questions.continueWithoutBackup(backup.message)) {
      result.status =
          Status::Failure(backup.message + QStringLiteral(" Nothing was written to \"%1\".").arg(image.path));
      return result;
    }
    // Marked as handled whether the backup was made, was already there, or was declined, so later
    // writes to this image go ahead without another backup.
    HandledImages().insert(image.path);
  }
  // Reached only after kMostRounds rounds each ended in questions or a backup without writing.
  result.status =
      Status::Failure(QStringLiteral("\"%1\" kept changing while it was being written; nothing was written.")
                          .arg(image.path));
  return result;
}

QString OutsideChangeText(const QString& imagePath, const FieldChange& change, std::uint16_t inFile) {
  const FieldSpec& field = *change.field;
  return QStringLiteral(
             "\"%1\" was changed by another program after it was read.\n\n"
             "%2, %3: the file now holds %4; you typed %5.\n\n"
             "Overwrite writes your value over the file's; Keep File's Value leaves the file's as it is.")
      .arg(imagePath, change.record, Caption(field), QString::number(field.shownFromStored(inFile)),
           QString::number(field.shownFromStored(change.wanted)));
}

OutsideChange DialogGuardQuestions::outsideChange(const QString& imagePath, const FieldChange& change,
                                                  std::uint16_t inFile) {
  const int chosen =
      CurrentDialogs().Question(title_, OutsideChangeText(imagePath, change, inFile),
                                {QStringLiteral("Overwrite"), QStringLiteral("Keep File's Value")});
  // Any answer other than the first button keeps the file's value.
  return chosen == 0 ? OutsideChange::Overwrite : OutsideChange::KeepFile;
}

bool DialogGuardQuestions::continueWithoutBackup(const QString& reason) {
  const int chosen = CurrentDialogs().Question(
      title_,
      reason +
          QStringLiteral("\n\nWithout a backup, your changes go straight into the only copy of the image."),
      {QStringLiteral("Continue Without Backup"), QStringLiteral("Quit")});
  // The second button quits with a failure code; any answer other than the first returns false.
  if (chosen == 1) CurrentDialogs().Quit(EXIT_FAILURE);
  return chosen == 0;
}

int FlushImagesAtExit(const QString& title, int exitCode) {
  const Status flushed = FlushWrittenImages();
  // A failed flush replaces the exit code with a failure once the user has been shown why.
  if (flushed.ok()) return exitCode;
  CurrentDialogs().Message(title, flushed.message());
  return EXIT_FAILURE;
}

void ForgetBackupsForTesting() { HandledImages().clear(); }

}  // namespace varnel

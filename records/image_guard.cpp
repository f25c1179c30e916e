// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_guard.h"

#include "image_backup.h"
#include "quoted_name.h"
#include "rom_header.h"

#include <QSet>

#include <cstdlib>
#include <optional>

namespace varnel {
namespace {

// Images this run backed up, found backed up, or was told to write without
// a backup: each is asked about at most once.
QSet<QString>& HandledImages() {
  static QSet<QString> handled;
  return handled;
}

// Images the user chose to write without a backup.
QSet<QString>& WithoutBackup() {
  static QSet<QString> without;
  return without;
}

// A question stays answered only for the value the user saw.
struct Decision {
  std::uint16_t inFile;
  bool overwrite;
};
using Decisions = std::vector<std::optional<Decision>>;

// More rounds than this means another program keeps changing the file.
constexpr int kMostRounds = 8;

// What one bracket of the guard found and did.
struct Round {
  std::vector<std::uint16_t> inFile;   // each field as the file holds it
  std::vector<std::size_t> undecided;  // outside changes without an answer for the value seen
  std::vector<std::uint16_t> now;      // each field after the round's writes
  bool backupFirst = false;            // nothing written: a backup must come first
};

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

QString Caption(const FieldSpec& field) { return QString::fromLatin1(field.caption).remove(u'=').trimmed(); }

QString RecordName(const FieldChange& change) {
  if (!change.record.isEmpty()) return change.record;
  return QStringLiteral("Offset %1").arg(HexNumber(change.at.value));
}

// Another program changed the field since the read, to neither value.
bool ChangedOutside(const FieldChange& change, std::uint16_t inFile) {
  return inFile != change.loaded && inFile != change.wanted;
}

// Reads every field and finds the outside changes not yet answered.
void ReadFields(RomImage& rom, std::span<const FieldChange> changes, const Decisions& decisions,
                Round& round) {
  for (std::size_t i = 0; i < changes.size(); ++i) round.inFile[i] = ReadStored(rom, changes[i]);
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const std::uint16_t inFile = round.inFile[i];
    if (ChangedOutside(changes[i], inFile) && (!decisions[i] || decisions[i]->inFile != inFile)) {
      round.undecided.push_back(i);
    }
  }
}

// Each field's value after the writes, once every question is answered;
// true when any field is to be written.
bool Settle(std::span<const FieldChange> changes, const Decisions& decisions, Round& round) {
  bool writes = false;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const std::uint16_t inFile = round.inFile[i];
    const bool write =
        inFile != changes[i].wanted && (inFile == changes[i].loaded || decisions[i]->overwrite);
    round.now[i] = write ? changes[i].wanted : inFile;
    writes = writes || write;
  }
  return writes;
}

// One bracket: read, and write unless a question waits or a backup must
// come first. Nothing is written while a question waits: the answers may
// change what is.
Status RunRound(const ImageFile& image, RomOffset romEnd, std::span<const FieldChange> changes,
                const Decisions& decisions, const FollowingChanges& following, Round& round) {
  round = Round{std::vector<std::uint16_t>(changes.size()), {}, std::vector<std::uint16_t>(changes.size())};
  return WithRomImage(image, romEnd, [&](RomImage& rom) {
    ReadFields(rom, changes, decisions, round);
    if (!round.undecided.empty()) return;
    const bool writes = Settle(changes, decisions, round);
    if (writes && !HandledImages().contains(image.path)) {
      round.backupFirst = true;  // the copy is taken of the file before this bracket writes
      return;
    }
    // Read before any write is pending: they see the file as it is.
    const std::vector<FieldChange> more =
        writes && following ? following(rom, changes, round.now) : std::vector<FieldChange>();
    int fields = 0;
    for (std::size_t i = 0; i < changes.size(); ++i) {
      if (round.now[i] == round.inFile[i]) continue;
      WriteStored(rom, changes[i]);
      ++fields;
    }
    for (const FieldChange& change : more) {
      if (change.wanted == change.loaded) continue;
      WriteStored(rom, change);
      ++fields;
    }
    rom.setFields(fields);
    if (WithoutBackup().contains(image.path)) rom.allowWithoutJournal();
  });
}

// Asks about every outside change the round found; a failure when the
// answer is to write nothing.
Status Ask(const ImageFile& image, std::span<const FieldChange> changes, const Round& round,
           Decisions& decisions, GuardQuestions& questions) {
  for (const std::size_t i : round.undecided) {
    const OutsideChange choice = questions.outsideChange(image.path, changes[i], round.inFile[i]);
    if (choice == OutsideChange::WriteNothing) {
      return Fail(QStringLiteral("%1 was changed by another program after it was read; nothing was written.")
                      .arg(QuotedName(image.path)));
    }
    decisions[i] = Decision{round.inFile[i], choice == OutsideChange::Overwrite};
  }
  return Status::Success();
}

// The backup before the first write to an image in this run, or the
// user's leave to write without one.
Status BackUpFirst(const ImageFile& image, GuardQuestions& questions) {
  const Result<Backup> backup = BackUpImage(image.path);
  if (!backup.ok() && !questions.continueWithoutBackup(backup.message())) {
    return Fail(backup.message() + QStringLiteral(" Nothing was written to %1.").arg(QuotedName(image.path)));
  }
  if (!backup.ok()) WithoutBackup().insert(image.path);
  HandledImages().insert(image.path);
  return Status::Success();
}

}  // namespace

Result<std::vector<std::uint16_t>> WriteFieldChanges(const ImageFile& image, RomOffset romEnd,
                                                     std::span<const FieldChange> changes,
                                                     GuardQuestions& questions,
                                                     const FollowingChanges& following) {
  if (changes.empty()) return std::vector<std::uint16_t>();
  Decisions decisions(changes.size());
  Round round;
  for (int r = 0; r < kMostRounds; ++r) {
    if (Status ran = RunRound(image, romEnd, changes, decisions, following, round); !ran.ok())
      return Fail(ran.message());
    Status next;
    if (!round.undecided.empty()) {
      next = Ask(image, changes, round, decisions, questions);
    } else if (round.backupFirst) {
      next = BackUpFirst(image, questions);
    } else {
      return std::move(round.now);
    }
    if (!next.ok()) return Fail(next.message());
  }
  return Fail(QStringLiteral("%1 kept changing while it was being written; nothing was written.")
                  .arg(QuotedName(image.path)));
}

QString OutsideChangeText(const QString& imagePath, const FieldChange& change, std::uint16_t inFile) {
  const FieldSpec& field = *change.field;
  return QStringLiteral(
             "%1 was changed by another program after it was read.\n\n"
             "%2, %3: the file now holds %4; you typed %5.\n\n"
             "Overwrite writes your value over the file's; Keep File's Value leaves the file's as it is.")
      .arg(QuotedName(imagePath), RecordName(change), Caption(field),
           QString::number(field.shownFromStored(inFile)),
           QString::number(field.shownFromStored(change.wanted)));
}

void ForgetBackupsForTesting() {
  HandledImages().clear();
  WithoutBackup().clear();
}

}  // namespace varnel

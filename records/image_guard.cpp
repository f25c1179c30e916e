// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_guard.h"

#include "image_backup.h"
#include "quoted_name.h"
#include "rom_header.h"

#include <map>
#include <optional>
#include <utility>

namespace varnel {

const FieldSpec ByteField{.id = "byte", .caption = "Byte"};

namespace {

// A question stays answered only for the value the user saw.
struct Decision {
  std::uint16_t inFile;
  bool overwrite;
};
// By field, and by run and byte (asked about rarely, so kept sparse).
struct Decisions {
  std::vector<std::optional<Decision>> fields;
  std::map<std::pair<std::size_t, std::size_t>, Decision> bytes;
};

// More rounds than this means another program keeps changing the file.
constexpr int kMostRounds = 8;

// What one bracket of the guard found and did.
struct Round {
  std::vector<std::uint16_t> inFile;                  // each field as the file holds it
  std::vector<std::size_t> undecided;                 // outside changes without an answer for the value seen
  std::vector<std::uint16_t> now;                     // each field after the round's writes
  std::vector<std::vector<std::uint8_t>> runsInFile;  // each run as the file holds it
  std::vector<std::pair<std::size_t, std::size_t>> undecidedBytes;
  std::vector<std::vector<std::uint8_t>> runsNow;
  std::optional<QString> noBackup;  // nothing written: the backup failed, the user must say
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

// Another program changed the value since the read, to neither value.
bool ChangedOutside(std::uint16_t loaded, std::uint16_t wanted, std::uint16_t inFile) {
  return inFile != loaded && inFile != wanted;
}

// Byte `i` of `run` as a field of one byte, for a question.
FieldChange ByteOfRun(const ByteRun& run, std::size_t i) {
  return {run.at + std::uint32_t(i), &ByteField, run.before[i], run.after[i], {}};
}

// Reads every field and run and finds the outside changes not yet answered.
void ReadChanges(RomImage& rom, const GuardedChanges& changes, const Decisions& decisions, Round& round) {
  for (std::size_t i = 0; i < changes.fields.size(); ++i)
    round.inFile[i] = ReadStored(rom, changes.fields[i]);
  for (std::size_t i = 0; i < changes.fields.size(); ++i) {
    const FieldChange& change = changes.fields[i];
    const std::uint16_t inFile = round.inFile[i];
    const std::optional<Decision>& decided = decisions.fields[i];
    if (ChangedOutside(change.loaded, change.wanted, inFile) && (!decided || decided->inFile != inFile))
      round.undecided.push_back(i);
  }
  for (std::size_t r = 0; r < changes.runs.size(); ++r) {
    const ByteRun& run = changes.runs[r];
    std::vector<std::uint8_t>& inFile = round.runsInFile[r];
    inFile.resize(run.after.size());
    ReadRomBytes(rom, run.at, inFile);
    for (std::size_t i = 0; i < inFile.size(); ++i) {
      if (!ChangedOutside(run.before[i], run.after[i], inFile[i])) continue;
      const auto decided = decisions.bytes.find({r, i});
      if (decided == decisions.bytes.end() || decided->second.inFile != inFile[i])
        round.undecidedBytes.emplace_back(r, i);
    }
  }
}

bool Writes(std::uint16_t loaded, std::uint16_t wanted, std::uint16_t inFile, const Decision* decided) {
  return inFile != wanted && (inFile == loaded || (decided && decided->overwrite));
}

// Each value after the writes, once every question is answered; true when
// anything is to be written.
bool Settle(const GuardedChanges& changes, const Decisions& decisions, Round& round) {
  bool writes = false;
  for (std::size_t i = 0; i < changes.fields.size(); ++i) {
    const FieldChange& change = changes.fields[i];
    const std::optional<Decision>& decided = decisions.fields[i];
    const bool write = Writes(change.loaded, change.wanted, round.inFile[i], decided ? &*decided : nullptr);
    round.now[i] = write ? change.wanted : round.inFile[i];
    writes = writes || write;
  }
  for (std::size_t r = 0; r < changes.runs.size(); ++r) {
    const ByteRun& run = changes.runs[r];
    std::vector<std::uint8_t>& now = round.runsNow[r];
    now = round.runsInFile[r];
    for (std::size_t i = 0; i < now.size(); ++i) {
      const auto decided = decisions.bytes.find({r, i});
      if (!Writes(run.before[i], run.after[i], now[i],
                  decided == decisions.bytes.end() ? nullptr : &decided->second))
        continue;
      now[i] = run.after[i];
      writes = true;
    }
  }
  return writes;
}

// Writes the stretches of each run whose bytes change.
void WriteRuns(RomImage& rom, const GuardedChanges& changes, const Round& round) {
  for (std::size_t r = 0; r < changes.runs.size(); ++r) {
    const std::vector<std::uint8_t>& now = round.runsNow[r];
    const std::vector<std::uint8_t>& inFile = round.runsInFile[r];
    for (std::size_t i = 0; i < now.size();) {
      if (now[i] == inFile[i]) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < now.size() && now[end] != inFile[end]) ++end;
      WriteRomBytes(rom, changes.runs[r].at + std::uint32_t(i), std::span(now).subspan(i, end - i));
      i = end;
    }
  }
}

// One bracket: read, and write unless a question waits or the backup
// failed. Nothing is written while a question waits: the answers may
// change what is. The first write of the run copies the image first,
// under this lock.
Status RunRound(OpenImage& image, RomOffset romEnd, const GuardedChanges& changes, const Decisions& decisions,
                const FollowingChanges& following, Round& round) {
  round = Round{std::vector<std::uint16_t>(changes.fields.size()),
                {},
                std::vector<std::uint16_t>(changes.fields.size()),
                std::vector<std::vector<std::uint8_t>>(changes.runs.size()),
                {},
                std::vector<std::vector<std::uint8_t>>(changes.runs.size()),
                std::nullopt};
  return image.access(romEnd, [&](RomImage& rom) {
    ReadChanges(rom, changes, decisions, round);
    if (!round.undecided.empty() || !round.undecidedBytes.empty()) return;
    const bool writes = Settle(changes, decisions, round);
    if (writes && !image.backupSettled()) {
      const Result<Backup> backup = BackUpImage(image.path(), &rom.descriptor());
      if (!backup.ok()) {
        round.noBackup = backup.message();
        return;
      }
      image.settleBackup(false);
    }
    // Read before any write is pending: they see the file as it is.
    const std::vector<FieldChange> more =
        writes && following ? following(rom, changes.fields, round.now) : std::vector<FieldChange>();
    int fields = 0;
    for (std::size_t i = 0; i < changes.fields.size(); ++i) {
      if (round.now[i] == round.inFile[i]) continue;
      WriteStored(rom, changes.fields[i]);
      ++fields;
    }
    WriteRuns(rom, changes, round);
    // The checksum follows the user's fields; it is no field of theirs.
    for (const FieldChange& change : more) {
      if (change.wanted == change.loaded) continue;
      WriteStored(rom, change);
    }
    rom.setFields(fields);
    if (image.withoutBackup()) rom.allowWithoutJournal();
  });
}

Fault WroteNothing(const QString& path) {
  return Fail(QStringLiteral("%1 was changed by another program after it was read; nothing was written.")
                  .arg(QuotedName(path)));
}

// Asks about every outside change the round found; a failure when the
// answer is to write nothing.
Status Ask(const OpenImage& image, const GuardedChanges& changes, const Round& round, Decisions& decisions,
           GuardQuestions& questions) {
  for (const std::size_t i : round.undecided) {
    const OutsideChange choice = questions.outsideChange(image.path(), changes.fields[i], round.inFile[i]);
    if (choice == OutsideChange::WriteNothing) return WroteNothing(image.path());
    decisions.fields[i] = Decision{round.inFile[i], choice == OutsideChange::Overwrite};
  }
  for (const auto& [r, i] : round.undecidedBytes) {
    const std::uint8_t inFile = round.runsInFile[r][i];
    const OutsideChange choice = questions.outsideChange(image.path(), ByteOfRun(changes.runs[r], i), inFile);
    if (choice == OutsideChange::WriteNothing) return WroteNothing(image.path());
    decisions.bytes[{r, i}] = Decision{inFile, choice == OutsideChange::Overwrite};
  }
  return Status::Success();
}

// No backup could be made: the user's leave to write without one, asked
// once in the run.
Status WithoutBackup(OpenImage& image, const QString& reason, GuardQuestions& questions) {
  if (!questions.continueWithoutBackup(reason))
    return Fail(reason + QStringLiteral(" Nothing was written to %1.").arg(QuotedName(image.path())));
  image.settleBackup(true);
  return Status::Success();
}

}  // namespace

Result<GuardedValues> WriteGuarded(OpenImage& image, RomOffset romEnd, const GuardedChanges& changes,
                                   GuardQuestions& questions, const FollowingChanges& following) {
  if (changes.fields.empty() && changes.runs.empty()) return GuardedValues{};
  Decisions decisions{std::vector<std::optional<Decision>>(changes.fields.size()), {}};
  Round round;
  for (int r = 0; r < kMostRounds; ++r) {
    if (Status ran = RunRound(image, romEnd, changes, decisions, following, round); !ran.ok())
      return Fail(ran.message());
    Status next;
    if (!round.undecided.empty() || !round.undecidedBytes.empty()) {
      next = Ask(image, changes, round, decisions, questions);
    } else if (round.noBackup) {
      next = WithoutBackup(image, *round.noBackup, questions);
    } else {
      return GuardedValues{std::move(round.now), std::move(round.runsNow)};
    }
    if (!next.ok()) return Fail(next.message());
  }
  return Fail(QStringLiteral("%1 kept changing while it was being written; nothing was written.")
                  .arg(QuotedName(image.path())));
}

Result<std::vector<std::uint16_t>> WriteFieldChanges(OpenImage& image, RomOffset romEnd,
                                                     std::span<const FieldChange> changes,
                                                     GuardQuestions& questions,
                                                     const FollowingChanges& following) {
  Result<GuardedValues> written = WriteGuarded(image, romEnd, {changes, {}}, questions, following);
  if (!written.ok()) return Fail(written.message());
  return std::move(written->fields);
}

namespace {

QString WantedBy(ValueSource source) {
  switch (source) {
    case ValueSource::Undo: return QStringLiteral("the undo puts back");
    case ValueSource::Redo: return QStringLiteral("the redo puts back");
    case ValueSource::Typed: break;
  }
  return QStringLiteral("you typed");
}

}  // namespace

QString OutsideChangeText(const QString& imagePath, const FieldChange& change, std::uint16_t inFile) {
  const FieldSpec& field = *change.field;
  return QStringLiteral(
             "%1 was changed by another program after it was read.\n\n"
             "%2, %3: the file now holds %4; %5 %6.\n\n"
             "Overwrite writes your value over the file's; Keep File's Value leaves the file's as it is.")
      .arg(QuotedName(imagePath), RecordName(change), Caption(field),
           QString::number(field.shownFromStored(inFile)), WantedBy(change.source),
           QString::number(field.shownFromStored(change.wanted)));
}

}  // namespace varnel

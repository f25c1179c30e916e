// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply_changes.h"

#include "rom_header.h"
#include "tool_guard.h"

#include <algorithm>

namespace varnel::tool {
namespace {

// Width and how values show: all the guard needs of a field here.
const FieldSpec kByteField{.id = "byte", .caption = "Byte"};
const FieldSpec kWordField{.id = "word", .caption = "Word", .width = FieldWidth::Word, .limit = kWordLimit};

}  // namespace

RomStatus ApplyChanges(const QString& path, std::span<const FieldWrite> writes) {
  if (writes.empty()) return RomStatus::Success();
  RomOffset end;
  std::vector<FieldChange> changes;
  for (const FieldWrite& write : writes) {
    end = std::max(end, write.at + std::uint32_t(write.width));
    changes.push_back({write.at, write.width == FieldWidth::Word ? &kWordField : &kByteField, write.before,
                       write.after, QString()});
  }
  // The editors' guard: a backup before the first write, all or nothing,
  // and any field that moved since it was read stops the whole write.
  ToolGuardQuestions questions;
  const GuardedWrite written = WriteFieldChanges(ImageFile::At(path), end, changes, questions);
  if (!questions.problems.isEmpty()) return RomStatus::Failure(questions.problems.join(u' '));
  return written.status;
}

QString ReleaseRefusal(const QString& path, const RomHeader& header, bool force) {
  const QStringList findings = ReleaseFindings(header);
  if (findings.isEmpty() || force) return {};
  return QStringLiteral(
             "\"%1\" does not look like the North American release, the one whose offsets this tool writes "
             "at: "
             "%2. Nothing written; --force writes anyway.")
      .arg(path, findings.join(QStringLiteral("; ")));
}

}  // namespace varnel::tool

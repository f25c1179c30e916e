// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recover_command.h"

#include "image_open.h"
#include "quoted_name.h"
#include "tool_streams.h"

namespace varnel::tool {
namespace {

int RunRecover(const Invocation& call, ToolIo& io) {
  const QString& path = call.operands[0];
  if (IsStandardStream(path)) {
    Complain(io, call.command, ImageNotFromStream());
    return kBadInput;
  }
  const Result<JournalRecovery> recovered = RecoverImage(path);
  if (!recovered.ok()) {
    Complain(io, call.command, recovered.message());
    return kBadInput;
  }
  switch (recovered->outcome) {
    case JournalOutcome::None:
      io.out << QStringLiteral("%1: no interrupted change, nothing to undo\n").arg(ShownName(path));
      return kSuccess;
    case JournalOutcome::Discarded:
      io.out << QStringLiteral(
                    "%1: nothing to undo; a journal cut short before the image changed was removed\n")
                    .arg(ShownName(path));
      return kSuccess;
    case JournalOutcome::Completed:
      io.out
          << QStringLiteral(
                 "%1: nothing to undo; the image held the whole last change, and its journal was removed\n")
                 .arg(ShownName(path));
      return kSuccess;
    case JournalOutcome::Undone: io.out << recovered->text << '\n'; return kSuccess;
  }
  return kSuccess;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the command, then its image, as in every complaint
std::unique_ptr<OpenImage> OpenToWrite(ToolIo& io, const QString& command, const QString& path) {
  auto image = std::make_unique<OpenImage>(
      ImageFile::At(path), [&io, command](const QString& text) { Complain(io, command, text); });
  if (const Result<JournalRecovery> recovered = image->recover(); !recovered.ok()) {
    Complain(io, command, recovered.message());
    return nullptr;
  }
  return image;
}

Command RecoverCommand() {
  Command c;
  c.name = QStringLiteral("recover");
  c.summary = QStringLiteral("undo a change that a killed program left unfinished");
  c.description = QStringLiteral(
      "Every write to an image first keeps the bytes it is about to change in\n"
      "IMAGE-journal beside it, and removes that journal once the image is\n"
      "written and on the disk. A journal left behind means a program was\n"
      "killed (or the computer lost power) in the middle of a change: recover\n"
      "puts its old bytes back, so the image is the one before that change.\n"
      "The editors, import and checksum --fix do the same when they open the\n"
      "image; info, export and diff refuse an image with a journal.\n"
      "\n"
      "A journal cut short before the image changed is removed: the image\n"
      "was never changed. A journal whose every new byte is already in the\n"
      "image is removed too, and the change kept: it was written whole, and\n"
      "only the journal's removal was lost. A damaged journal is set aside as\n"
      "IMAGE-journal.damaged (numbered when that is taken) and reported with\n"
      "the offsets it names; nothing writes to the image until it is moved\n"
      "away. A journal that is a symbolic link, another user's, writable by\n"
      "others, no journal at all, or made for another file (a copy, say) or\n"
      "for bytes that have changed since, is left where it is. Each of these\n"
      "is reported with exit status 2. Otherwise it exits 0 and says whether\n"
      "there was anything to undo.\n");
  c.operands = {QStringLiteral("IMAGE")};
  c.run = RunRecover;
  return c;
}

}  // namespace varnel::tool

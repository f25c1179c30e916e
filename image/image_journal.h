// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rollback journal of a write: before the first byte of an image
// changes, "<file>-journal" beside it holds the image's identity, every
// byte about to be written with the byte there now, and a checksum of
// itself, all on the disk. A journal left behind means a change was cut
// short, or was whole and its journal's removal was lost: the next open
// puts its old bytes back unless the image holds every new one, so an
// image is always the old one or the new one, never part of each.

#include "file_descriptor.h"
#include "result.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace varnel {

// Adjacent bytes of one write: where (in the file), as they are and as they
// will be (as many of each).
struct JournalRun {
  qint64 at = 0;
  std::vector<std::uint8_t> before;
  std::vector<std::uint8_t> after;
};

// "<path>-journal" beside the file itself: `imagePath` with every link
// resolved, so every name of one image finds its one journal; a shortened
// name when that one would be too long (name_beside.h).
QString JournalPathFor(const QString& imagePath);
// Whether anything lies at the journal's name.
bool JournalExists(const QString& imagePath);
// Whether a journal, or a damaged one set aside, lies beside the image:
// either keeps a writer from writing until it is dealt with.
bool JournalLeftBeside(const QString& imagePath);

// Writes and flushes the journal of `runs` for the image open as `image`,
// then flushes the folder. `fields` is how many fields the change has, for
// the user should it be undone; 0 counts its bytes instead. A failure
// leaves no journal.
Status WriteJournal(const QString& imagePath, const FileDescriptor& image, std::span<const JournalRun> runs,
                    int fields);
// Removes the journal once the image holds the whole change on the disk.
// The folder is not flushed: should the removal be lost, the journal comes
// back with every new byte already in the image, and recovery keeps them.
Status RemoveJournal(const QString& imagePath);

enum class JournalOutcome : std::uint8_t {
  None,       // no journal
  Undone,     // an interrupted change: its old bytes are back
  Discarded,  // cut short before the image changed: removed
  Completed,  // the image held every new byte: kept, the journal removed
};

struct JournalRecovery {
  JournalOutcome outcome = JournalOutcome::None;
  QString text;  // for the user; empty for None, Discarded and Completed
};

// With `image` open for reading and writing and locked for this program
// alone: recovers the image at `imagePath` from its journal, if any. An
// image that holds every new byte of the journal was written whole (only
// the journal's removal was lost): it is flushed and kept, and nothing is
// told. One that holds only old bytes, or some of each, gets its old bytes
// back.
// RecoverImage (image_open.h) opens and locks it first. A journal that is
// not to be trusted or used is a failure that says why, and is left where
// it is: a symbolic link or no regular file, one from another user or one
// others may write, a file that is no journal, one made for another file.
// A damaged journal is set aside as "<journal>.damaged" (numbered when
// taken) and told with the offsets it still names; while one lies there,
// every writer fails, until the user moves it away.
Result<JournalRecovery> RecoverJournal(const QString& imagePath, const FileDescriptor& image);

// For opens that only read: a failure when a journal lies beside the image,
// which only a program that writes may resolve. A file there that is no
// journal at all says nothing of the image, and is no failure.
Status NoJournal(const QString& imagePath);

// One step of the write path is done: the journal on the disk, a run
// written, the image flushed, the journal removed. The test seam below
// counts them.
void WriteStepDone();
// Tests: the process kills itself (SIGKILL) right after its `n`-th write
// step from now on; 0 turns it off.
void KillAfterWriteStepForTesting(int n);
// Tests: every journal written fails with `error` (ENOSPC, say) until 0.
void FailJournalWritesForTesting(int error);

}  // namespace varnel

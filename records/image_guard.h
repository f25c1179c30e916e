// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one guarded path of every write to an image. It writes only the
// fields the user changed; before writing it compares each field's bytes
// in the file with the bytes read before, so an outside change is never
// silently reverted; it writes all or nothing; and before the first write
// to an image in a program run it keeps a backup beside it.

#include "open_image.h"
#include "record_table.h"
#include "rom_image.h"

#include <QString>

#include <functional>
#include <span>
#include <vector>

namespace varnel {

// One field to write: where, the stored value read at the last load or
// write (the baseline), and the stored value wanted.
// Where a wanted value comes from, for a question that names it.
enum class ValueSource : std::uint8_t { Typed, Undo, Redo };

struct FieldChange {
  RomOffset at;
  const FieldSpec* field = nullptr;  // width, caption and how values show
  std::uint16_t loaded = 0;
  std::uint16_t wanted = 0;
  QString record;  // the record's name for questions: "Gato", "Chrono"; empty: its offset names it
  ValueSource source = ValueSource::Typed;
};

// How a write asks what to do; the editors ask through the dialog seam
// (DialogGuardQuestions), the command-line tool decides by itself.
enum class OutsideChange {
  Overwrite,     // write the wanted value over the file's
  KeepFile,      // leave the file's value; write the other fields
  WriteNothing,  // write no field at all
};

class GuardQuestions {
 public:
  virtual ~GuardQuestions() = default;
  // Another program changed `change`'s field since it was read: it now
  // holds `inFile`.
  virtual OutsideChange outsideChange(const QString& imagePath, const FieldChange& change,
                                      std::uint16_t inFile) = 0;
  // No backup could be made (`reason` says why): true writes anyway.
  virtual bool continueWithoutBackup(const QString& reason) = 0;
};

// Fields a write adds to itself once it knows what it writes: given the
// image open under the write's lock and each change's value after the
// write, more changes whose `loaded` is the file's value there. Nothing
// read before the lock goes into them, so another program's write cannot
// make them look changed outside. The change path keeps the checksum right
// with it.
using FollowingChanges = std::function<std::vector<FieldChange>(
    RomImage& rom, std::span<const FieldChange> changes, std::span<const std::uint16_t> after)>;

// What one write may change: fields, and runs of bytes that are no
// table's field (a patch's), each run's `before` as loaded and `after` as
// wanted. A byte of a run is asked about as a field of one byte would be.
struct GuardedChanges {
  std::span<const FieldChange> fields;
  std::span<const ByteRun> runs;
};
// What the file holds afterwards: each field's stored value, each run's bytes.
struct GuardedValues {
  std::vector<std::uint16_t> fields;
  std::vector<std::vector<std::uint8_t>> runs;
};

// Writes `changes` to `image` in one bracket, or none of them. Gives what
// the file holds afterwards: the wanted values, or the file's own where the
// user kept them (the new baseline). A failure means nothing was written.
// The first write of the run takes the image's backup under the same lock.
// Callers go through WriteChanges (image_change.h), which builds the
// changes from values.
Result<GuardedValues> WriteGuarded(OpenImage& image, RomOffset romEnd, const GuardedChanges& changes,
                                   GuardQuestions& questions, const FollowingChanges& following = {});
// The same for fields alone: each one's stored value afterwards.
Result<std::vector<std::uint16_t>> WriteFieldChanges(OpenImage& image, RomOffset romEnd,
                                                     std::span<const FieldChange> changes,
                                                     GuardQuestions& questions,
                                                     const FollowingChanges& following = {});

// A byte that is no table's field, as questions name it.
extern const FieldSpec ByteField;

// The text of the outside-change question, for the editors and the tool.
QString OutsideChangeText(const QString& imagePath, const FieldChange& change, std::uint16_t inFile);

}  // namespace varnel

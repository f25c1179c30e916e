// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One image a program has open: made by the window that shows it, or by the
// tool's command that writes it, and gone with them. It holds what this run
// knows of the file: the path and the header kind decided when it was
// opened, whether it was backed up, the history of this run's writes to it,
// and the state the program last saw it in, so that its own write is not
// taken for another program's. Every bracket of its owner goes through it.

#include "change_history.h"
#include "image_journal.h"
#include "rom_image.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace varnel {

class OpenImage {
 public:
  // How the owner tells the user what a bracket did on its own (an
  // interrupted change it undid): a message box, a line on standard error.
  using Tell = std::function<void(const QString& text)>;

  // `file` as it was opened: its path and header kind are kept for the run.
  explicit OpenImage(ImageFile file, Tell tell = {});
  OpenImage(const OpenImage&) = delete;
  OpenImage& operator=(const OpenImage&) = delete;

  const ImageFile& file() const { return file_; }
  const QString& path() const { return file_.path; }

  // The open step of every writer: undoes, and tells, a change a killed
  // program left cut short. Another file's journal is told and left; the
  // outcome says which.
  Result<JournalRecovery> recover();

  // One bracket for reading and writing, as WithRomImage, on the bytes
  // below `romEnd`; an interrupted change its open undid is told.
  Status access(RomOffset romEnd, const std::function<void(RomImage&)>& body);

  // The backup before this run's first write: made (or found), or the user
  // chose to write without one.
  bool backupSettled() const { return backupSettled_; }
  bool withoutBackup() const { return withoutBackup_; }
  void settleBackup(bool without) {
    backupSettled_ = true;
    withoutBackup_ = without;
  }

  ChangeHistory& history() { return history_; }
  const ChangeHistory& history() const { return history_; }

  // A change the system reports, the file's stamp now `now`: true when it
  // is this program's own, the file as its last bracket left it and no
  // other program's write seen by a bracket since; otherwise the change is
  // taken as reported (the owner reloads) and false.
  bool ownChange(const FileStamp& now);

  // The file as the last bracket found it at its open and left it at its
  // close; nullopt before the first, and after one that failed.
  struct BracketStamps {
    FileStamp opened;
    FileStamp closed;
  };
  const std::optional<BracketStamps>& lastBracket() const { return lastBracket_; }
  // How many brackets went through this image: tells whether a call opened it.
  int brackets() const { return brackets_; }

  // What the image sums to (ComputeRomChecksum) when the file a bracket
  // opened at `stamp` holds the stored checksum words `words`, as this
  // program's last bracket left them; nullopt when another program may have
  // written it since, or it was never summed: then only the whole file says.
  std::optional<std::uint16_t> knownSum(const FileStamp& stamp,
                                        const std::array<std::uint16_t, 2>& words) const;
  // Inside a bracket: once it closes, with what it writes, the file sums to
  // `sum` and holds `words`. A bracket that writes without saying so, or
  // fails, forgets the sum.
  void sumAfterClose(std::uint16_t sum, const std::array<std::uint16_t, 2>& words) {
    closingSum_ = KnownSum{{}, sum, words};
  }

 private:
  struct KnownSum {
    FileStamp stamp;
    std::uint16_t sum = 0;
    std::array<std::uint16_t, 2> words{};
  };

  ImageFile file_;
  Tell tell_;
  bool backupSettled_ = false;
  bool withoutBackup_ = false;
  ChangeHistory history_;
  std::optional<FileStamp> seen_;       // after this program's last bracket, or its last look
  bool changedBetween_ = false;         // a bracket found another program's change, not yet reported
  std::optional<KnownSum> sum_;         // as the last bracket that knew it left the file
  std::optional<KnownSum> closingSum_;  // said inside the bracket open now
  std::optional<BracketStamps> lastBracket_;
  int brackets_ = 0;
};

}  // namespace varnel

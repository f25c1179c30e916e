// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_window.h"

#include "dialogs.h"
#include "emulator_actions.h"
#include "item_picker.h"
#include "rom_chooser.h"
#include "window_title.h"

#include <QAction>
#include <QFileInfo>

namespace varnel {

// fields_ is declared before title_, so it copies the title before title_ moves it; caption_ then
// starts as the title.
RecordWindow::RecordWindow(RomLocation location, RecordEditor records, QString title, RomOffset romEnd,
                           Qt::WindowFlags flags, QWidget* parent)
    : QWidget(parent, flags),
      location_(std::move(location)),
      fields_(std::move(records), title),
      title_(std::move(title)),
      caption_(title_),
      romEnd_(romEnd) {
  // In the constructor edit_ and compare_ are still null, so only the session and the caption are
  // set up.
  useImage(location_.file());
}

void RecordWindow::useImage(const ImageFile& file) {
  // The new session replaces the previous one, which the unique_ptr destroys together with its
  // connections.
  session_ = std::make_unique<ImageSession>(file, title_);
  connect(session_.get(), &ImageSession::changedOutside, this,
          [this] { fields_.refreshFromFile(session_->image()); });
  connect(session_.get(), &ImageSession::lostImage, this, [this](const QString& why) {
    // From now on fields_ neither writes nor reloads, and the reason is shown once.
    fields_.setImageLost(true);
    CurrentDialogs().Message(title_, why);
  });
  // A newly opened image starts out as not lost.
  fields_.setImageLost(false);
  // The services already wired move to the new session; before wireImageServices or wireCompare
  // they are null and skipped.
  if (edit_) edit_->follow(session_.get());
  if (compare_) compare_->follow(session_.get());
  setCaption(caption_);
}

void RecordWindow::setCaption(const QString& caption) {
  caption_ = caption;
  const QString title = WindowTitle(caption_, location_.imagePath());
  // The title is set only when it changes.
  if (windowTitle() != title) setWindowTitle(title);
  setWindowFilePath(location_.imagePath());
}

void RecordWindow::wireImageServices() {
  edit_ = new EditActions(this, {.title = title_,
                                 .settle = [this] { return commitShown(); },
                                 .show = [this](int entry) { selectQuietly(entry); }});
  edit_->follow(session_.get());
  auto* open = new QAction(QStringLiteral("&Open Another Image..."), this);
  open->setObjectName(QStringLiteral("mnuopen"));
  open->setShortcut(QKeySequence::Open);
  // Ctrl+O acts only while this window is active.
  open->setShortcutContext(Qt::WindowShortcut);
  connect(open, &QAction::triggered, this, &RecordWindow::openAnother);
  addAction(open);
  const EmulatorActions emulator =
      MakeEmulatorActions(this, {.title = title_,
                                 .settle =
                                     [this] {
                                       // The pickers close before the commit, as they do for
                                       // Ctrl+O.
                                       hidePickers();
                                       return commitShown();
                                     },
                                 .image = [this] { return &session_->image(); }});
  addActions({emulator.play, emulator.setting});
  // A right click shows the window's actions, among them those RecordCompare adds.
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void RecordWindow::wireCompare(const QString& entryRevert, std::function<QWidget*(int entry)> picture,
                               decltype(RecordCompare::Setup::summary) summary) {
  compare_ = new RecordCompare(this, fields_,
                               {.title = title_,
                                .entryRevert = entryRevert,
                                .picture = std::move(picture),
                                .settle = [this] { return commitShown(); },
                                .show = [this](int entry) { selectQuietly(entry); },
                                .summary = std::move(summary)});
  // The comparison follows the session open now; useImage moves it on to each later one.
  compare_->follow(session_.get());
}

void RecordWindow::hidePickers() {
  for (ItemPicker* picker : pickers_) picker->hide();
}

void RecordWindow::openAnother() {
  hidePickers();
  // A commit the user quit keeps the open image and shows no chooser.
  if (!commitShown()) return;
  const std::optional<RomLocation> chosen =
      ChooseImage(QString(), romEnd_, QFileInfo(location_.imagePath()).absolutePath());
  if (!chosen) return;
  location_ = *chosen;
  useImage(location_.file());
  // Runs only after the new session is in place, so the selection reads from the new image.
  selectQuietly(-1);
}

}  // namespace varnel

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_habits.h"

#include "dialogs.h"
#include "edit_actions.h"
#include "image_watch.h"
#include "record_fields.h"
#include "rom_chooser.h"
#include "title_keeper.h"

#include <QAction>
#include <QFileInfo>
#include <QWidget>

namespace varnel {

EditorHabits WireEditorHabits(QWidget* window, const QString& title, const RomLocation& location,
                              RecordFields& fields, std::function<void(int)> show,
                              std::function<void()> openAnother) {
  EditorHabits habits;
  habits.title = new TitleKeeper(window);
  habits.title->setImage(location.imagePath());
  habits.watch = new ImageWatch(window);
  habits.watch->watch(location.file());
  ImageWatch* watch = habits.watch;
  // The lambdas hold fields and location by reference. They therefore read whatever location holds
  // when they run, also after OpenAnotherImage replaces it, and they rely on both outliving the
  // window's connections.
  QObject::connect(watch, &ImageWatch::changed, window,
                   [&fields, &location] { fields.refreshFromFile(location.file()); });
  // title is copied, since the caller's reference need not live as long as the connection.
  QObject::connect(watch, &ImageWatch::lostImage, window, [&fields, title](const QString& why) {
    fields.setImageLost(true);
    CurrentDialogs().Message(title, why);
  });
  habits.edit = new EditActions(
      window, {.title = title,
               .image = [watch, &location] { return watch->lost() ? ImageFile{} : location.file(); },
               .settle = [&fields, &location] { return fields.commitShown(location.file()); },
               .show = std::move(show)});
  auto* open = new QAction(QStringLiteral("&Open Another Image..."), window);
  open->setObjectName(QStringLiteral("mnuopen"));
  open->setShortcut(QKeySequence::Open);
  open->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(open, &QAction::triggered, window, std::move(openAnother));
  window->addAction(open);
  // A right-click on the window lists its actions, so undo, redo and Open Another Image appear in
  // that menu.
  window->setContextMenuPolicy(Qt::ActionsContextMenu);
  return habits;
}

bool OpenAnotherImage(RomLocation& location, RomOffset romEnd, RecordFields& fields,
                      const EditorHabits& habits) {
  // A refused commit returns before the chooser, and location stays as it was.
  if (!fields.commitShown(location.file())) return false;
  const std::optional<RomLocation> chosen =
      ChooseImage(QString(), romEnd, QFileInfo(location.imagePath()).absolutePath());
  if (!chosen) return false;
  location = *chosen;
  // The title and the watch are pointed at the new file. The lost flag is cleared, because a new
  // image is present.
  habits.title->setImage(location.imagePath());
  habits.watch->watch(location.file());
  fields.setImageLost(false);
  return true;
}

}  // namespace varnel

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_help.h"

#include "program_start.h"
#include "url_opener.h"
#include "user_guide.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QUrl>
#include <QWidget>

namespace varnel {

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a program names its image, in that order everywhere
QString AboutText(const QString& program, const QString& imagePath, bool opensImages) {
  // The third line has three cases: the program opens no image, it opens images but none is open,
  // or an image is open. The path uses the platform's separators, so it shows backslashes on
  // Windows.
  QString image;
  if (!opensImages) {
    image = QStringLiteral("%1 opens no image.").arg(program);
  } else if (imagePath.isEmpty()) {
    image = QStringLiteral("No image is open.");
  } else {
    image = QStringLiteral("Image: %1").arg(QDir::toNativeSeparators(imagePath));
  }
  // The multi-argument arg fills %1, %2 and %3 in one pass, so a percent sign inside the program
  // name or the image path is never read as a placeholder.
  return QStringLiteral(
             "%1 %2, part of the Varnel suite.\n"
             "Licence: GNU General Public License, version 3 or later (GPL-3.0-or-later); "
             "it comes with no warranty.\n"
             "%3")
      .arg(program, SuiteVersion(), image);
}

// The object and both actions get `window` as their parent, so all of them are deleted with it.
WindowHelp::WindowHelp(QWidget* window, Hooks hooks) : QObject(window), hooks_(std::move(hooks)) {
  guide_ = new QAction(QStringLiteral("User &Guide"), window);
  guide_->setObjectName(QStringLiteral("mnuguide"));
  guide_->setShortcut(QKeySequence::HelpContents);
  // Each window's F1 works only while that window is active, so two open windows never both answer
  // the same key press.
  guide_->setShortcutContext(Qt::WindowShortcut);
  connect(guide_, &QAction::triggered, this, &WindowHelp::showGuide);
  window->addAction(guide_);
  // Without About the context menu policy is not touched, so the window keeps its own right-click
  // handling.
  if (!hooks_.about) return;

  about_ = new QAction(QStringLiteral("&About %1").arg(hooks_.program), window);
  about_->setObjectName(QStringLiteral("mnuabout"));
  connect(about_, &QAction::triggered, this, &WindowHelp::showAbout);
  window->addAction(about_);
  // ActionsContextMenu lists every action added to the window, not just these, so actions other
  // helpers add also appear here.
  window->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void WindowHelp::showGuide() {
  const QString guide = FindUserGuide();
  // An empty result means no guide was found; the message names the path expected under the
  // program's directory.
  if (guide.isEmpty()) {
    const QString looked = UserGuidePath(QCoreApplication::applicationDirPath());
    hooks_.tell(hooks_.program, QStringLiteral("The user guide is not installed; it belongs at %1.")
                                    .arg(QDir::toNativeSeparators(looked)));
    return;
  }
  if (!OpenUrl(QUrl::fromLocalFile(guide))) {
    hooks_.tell(
        hooks_.program,
        QStringLiteral("The user guide %1 could not be opened: the desktop has no program to show it.")
            .arg(QDir::toNativeSeparators(guide)));
  }
}

void WindowHelp::showAbout() {
  // A null imagePath hook marks a program that opens no image, so it is called only when it is
  // set.
  const bool opensImages = bool(hooks_.imagePath);
  hooks_.tell(QStringLiteral("About %1").arg(hooks_.program),
              AboutText(hooks_.program, opensImages ? hooks_.imagePath() : QString(), opensImages));
}

}  // namespace varnel

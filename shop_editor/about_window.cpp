// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_window.h"

#include "about_text.h"
#include "dialogs.h"
#include "focus_ring.h"
#include "program_start.h"
#include "url_opener.h"
#include "window_frame.h"
#include "window_help.h"
#include "window_icons.h"
#include "window_style.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>

namespace varnel {

// Qt::Window makes this its own top-level window even when it has a parent; ShopWindow builds it
// with none.
AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("About This Thing"));
  setWindowIcon(AboutWindowIcon());
  // Semi-condensed, so that captions fit the widths they were laid out for.
  setFont(SansFont(8, QFont::SemiCondensed));
  // Sizes and positions here and below are all given through Twips, so the window and its children
  // stay in one unit.
  resize(Twips(4680), Twips(3195));
  ShowKeyboardFocus();

  aboutText_ = new QPlainTextEdit(this);
  aboutText_->setObjectName(QStringLiteral("Text1"));
  aboutText_->setGeometry(Twips(120), Twips(120), Twips(4455), Twips(1935));
  aboutText_->setPlainText(AboutLines().join(QLatin1Char('\n')));
  // Disabled, the text takes neither typing nor focus; the palette below keeps it from looking
  // greyed.
  aboutText_->setEnabled(false);
  aboutText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  aboutText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  aboutText_->document()->setDocumentMargin(2);
  // Disabled, yet still white on black rather than greyed out.
  QPalette palette = aboutText_->palette();
  // All three groups are set alike, so the colours stay the same whether the edit is disabled,
  // active or inactive.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, Qt::black);
    palette.setColor(group, QPalette::Text, Qt::white);
  }
  aboutText_->setPalette(palette);

  // The caption is the page address itself; the accessible name gives screen readers a short name
  // in place of the address.
  pageButton_ = new QPushButton(QString::fromLatin1(kProjectPageAddress), this);
  pageButton_->setObjectName(QStringLiteral("Command1"));
  pageButton_->setGeometry(Twips(1320), Twips(2400), Twips(2295), Twips(375));
  pageButton_->setAccessibleName(QStringLiteral("Project page"));
  connect(pageButton_, &QPushButton::clicked, this, &AboutWindow::openProjectPage);

  // In the free rows between the text and the button, and below the button.
  versionLabel_ = new QLabel(
      QStringLiteral("Quillop %1, licence GPL-3.0-or-later (no warranty)").arg(SuiteVersion()), this);
  // The label's geometry puts it in the free row between the text box and the page button.
  versionLabel_->setObjectName(QStringLiteral("lblVersion"));
  versionLabel_->setGeometry(Twips(120), Twips(2070), Twips(4455), Twips(300));
  versionLabel_->setAlignment(Qt::AlignCenter);
  imageLabel_ = new QLabel(this);
  imageLabel_->setObjectName(QStringLiteral("lblImage"));
  imageLabel_->setGeometry(Twips(120), Twips(2820), Twips(4455), Twips(300));
  imageLabel_->setAlignment(Qt::AlignCenter);
  // Starts as "No image is open."; ShopWindow calls setImagePath again with its own image before
  // showing the window.
  setImagePath(QString());

  new WindowHelp(
      this, {.program = QStringLiteral("Quillop"),
             .imagePath = {},
             .tell = [](const QString& title, const QString& text) { CurrentDialogs().Message(title, text); },
             .about = false});
  // A box to read and put away: Escape closes it as Ctrl+W does.
  QAction* close = AddCloseWindowKey(this);
  // Keeps the shortcut that AddCloseWindowKey set and adds Escape beside it, rather than replacing
  // it.
  close->setShortcuts({close->shortcut(), QKeySequence(Qt::Key_Escape)});
  AddQuitKey(this);
}

// Elides to the label's width, which its setGeometry in the constructor already fixed, so the cut
// falls in the middle of the path; the tooltip keeps the full native-separator path.
void AboutWindow::setImagePath(const QString& path) {
  const QString shown = QDir::toNativeSeparators(path);
  imageLabel_->setToolTip(shown);
  imageLabel_->setText(path.isEmpty()
                           ? QStringLiteral("No image is open.")
                           : imageLabel_->fontMetrics().elidedText(QStringLiteral("Image: %1").arg(shown),
                                                                   Qt::ElideMiddle, imageLabel_->width()));
  // Screen readers get the whole path even when the visible text is elided.
  imageLabel_->setAccessibleName(path.isEmpty() ? imageLabel_->text()
                                                : QStringLiteral("Image: %1").arg(shown));
}

void AboutWindow::openProjectPage() {
  // The system's own browser; the window stays open whatever happens.
  const QString page = QString::fromLatin1(kProjectPageAddress);
  // OpenUrl gives false when no browser could be started; only then is a message shown, and the
  // window stays open either way.
  if (!OpenUrl(QUrl(page))) {
    CurrentDialogs().Message(QStringLiteral("Quillop"),
                             QStringLiteral("No browser could be started for %1.").arg(page));
  }
}

}  // namespace varnel

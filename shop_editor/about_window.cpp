// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_window.h"

#include "about_text.h"
#include "window_icons.h"
#include "window_style.h"

#include <QDesktopServices>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>

namespace varnel {

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("About This Thing"));
  setWindowIcon(AboutWindowIcon());
  // Semi-condensed, so that captions fit the widths they were laid out for.
  setFont(SansFont(8, QFont::SemiCondensed));
  resize(Twips(4680), Twips(3195));

  aboutText_ = new QPlainTextEdit(this);
  aboutText_->setObjectName(QStringLiteral("Text1"));
  aboutText_->setGeometry(Twips(120), Twips(120), Twips(4455), Twips(1935));
  aboutText_->setPlainText(AboutLines().join(QLatin1Char('\n')));
  aboutText_->setEnabled(false);
  aboutText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  aboutText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  aboutText_->document()->setDocumentMargin(2);
  // Disabled, yet still white on black rather than greyed out.
  QPalette palette = aboutText_->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, Qt::black);
    palette.setColor(group, QPalette::Text, Qt::white);
  }
  aboutText_->setPalette(palette);

  pageButton_ = new QPushButton(QString::fromLatin1(kProjectPageAddress), this);
  pageButton_->setObjectName(QStringLiteral("Command1"));
  pageButton_->setGeometry(Twips(1320), Twips(2400), Twips(2295), Twips(375));
  connect(pageButton_, &QPushButton::clicked, this, &AboutWindow::openProjectPage);
}

void AboutWindow::openProjectPage() {
  // The system's own browser; the window stays open whatever happens.
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(kProjectPageAddress)));
}

}  // namespace varnel

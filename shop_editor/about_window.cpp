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

Form2::Form2(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("About This Thing"));
  setWindowIcon(AboutWindowIcon());
  // Semi-condensed, so that captions fit the widths they were laid out for.
  setFont(SansFont(8, QFont::SemiCondensed));
  resize(Twips(4680), Twips(3195));

  text1_ = new QPlainTextEdit(this);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setGeometry(Twips(120), Twips(120), Twips(4455), Twips(1935));
  text1_->setPlainText(AboutLines().join(QLatin1Char('\n')));
  text1_->setEnabled(false);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text1_->document()->setDocumentMargin(2);
  // Disabled, yet still white on black rather than greyed out.
  QPalette palette = text1_->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, Qt::black);
    palette.setColor(group, QPalette::Text, Qt::white);
  }
  text1_->setPalette(palette);

  command1_ = new QPushButton(QString::fromLatin1(kProjectPageAddress), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setGeometry(Twips(1320), Twips(2400), Twips(2295), Twips(375));
  connect(command1_, &QPushButton::clicked, this, &Form2::openProjectPage);
}

void Form2::openProjectPage() {
  // The system's own browser; the window stays open whatever happens.
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(kProjectPageAddress)));
}

}  // namespace varnel

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "title_keeper.h"

#include "window_title.h"

#include <QTimer>
#include <QWidget>

namespace varnel {

// The keeper is parented to the window, so it is destroyed along with it; the caption starts from
// the window's current title.
TitleKeeper::TitleKeeper(QWidget* window)
    : QObject(window), window_(window), caption_(window->windowTitle()) {
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &TitleKeeper::lookAtOthers);
  timer->start(2000);
}

// Clears this program's entry only if an image was ever set.
TitleKeeper::~TitleKeeper() {
  if (!image_.isEmpty()) OpenImages().setOwn({});
}

void TitleKeeper::setCaption(const QString& caption) {
  caption_ = caption;
  apply();
}

void TitleKeeper::setImage(const QString& path) {
  image_ = path;
  OpenImages open;
  open.setOwn(path);
  others_ = open.others();
  apply();
}

// Polled every 2000 ms; rebuilds the title only when the others' list has changed.
void TitleKeeper::lookAtOthers() {
  if (image_.isEmpty()) return;
  const QStringList others = OpenImages().others();
  if (others == others_) return;
  others_ = others;
  apply();
}

void TitleKeeper::apply() {
  const QString title = WindowTitle(caption_, image_, others_);
  // Sets the title only when it differs, so identical polls change nothing.
  if (window_->windowTitle() != title) window_->setWindowTitle(title);
}

}  // namespace varnel

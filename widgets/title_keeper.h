// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a window's title as WindowTitle gives it: the caption the window
// sets, the open image, and its folder while another running program of the
// suite has an image of the same name open (looked at every two seconds).

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace varnel {

class TitleKeeper : public QObject {
  Q_OBJECT
 public:
  explicit TitleKeeper(QWidget* window);
  ~TitleKeeper() override;

  void setCaption(const QString& caption);
  // The image the window has open now; other programs learn of it.
  void setImage(const QString& path);

 private:
  void lookAtOthers();
  void apply();

  QWidget* window_;
  QString caption_;
  QString image_;
  QStringList others_;
};

}  // namespace varnel

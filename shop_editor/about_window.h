// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About window (Form2), not modal, with a button to the project's page,
// the suite's version and licence, and the image open in the main window.

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace varnel {

class AboutWindow : public QWidget {
  Q_OBJECT
 public:
  explicit AboutWindow(QWidget* parent = nullptr);

  // The image the main window has open; empty: none yet.
  void setImagePath(const QString& path);

 private:
  void openProjectPage();

  QPlainTextEdit* aboutText_;
  QPushButton* pageButton_;
  QLabel* versionLabel_;
  QLabel* imageLabel_;
};

}  // namespace varnel

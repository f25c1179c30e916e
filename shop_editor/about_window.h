// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About window (Form2), not modal, with a button to the project's page.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace varnel {

class AboutWindow : public QWidget {
  Q_OBJECT
 public:
  explicit AboutWindow(QWidget* parent = nullptr);

 private:
  void openProjectPage();

  QPlainTextEdit* aboutText_;
  QPushButton* pageButton_;
};

}  // namespace varnel

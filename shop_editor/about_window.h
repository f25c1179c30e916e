// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form2: the About window, not modal, with a button to the project's page.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace varnel {

class Form2 : public QWidget {
  Q_OBJECT
 public:
  explicit Form2(QWidget* parent = nullptr);

 private:
  void openProjectPage();

  QPlainTextEdit* text1_;
  QPushButton* command1_;
};

}  // namespace varnel

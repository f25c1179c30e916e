// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1 of Varnel_Text: dialogue typed into RealText is encoded on every
// change; the tokens go to RomText and the statistics to the caption.
// A splash panel (Frame1) with help covers the window until clicked away.

#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace varnel {

// The splash panel's help text, CR LF line breaks and trailing spaces included.
extern const char16_t kTextHelperHelp[];

class TextHelperWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TextHelperWindow(QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildSplash();
  void EncodeInput();
  void HideSplash();

  QTextEdit* realText_ = nullptr;
  QTextEdit* romText_ = nullptr;
  QPushButton* command1_ = nullptr;
  QGroupBox* frame1_ = nullptr;
  QPlainTextEdit* text1_ = nullptr;
  QLabel* label1_ = nullptr;
  bool labelPressed_ = false;
};

}  // namespace varnel

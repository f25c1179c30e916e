// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1 of Varnel_Text: dialogue typed into RealText is encoded on every
// change; the tokens go to RomText and the statistics to the caption.
// A splash panel (Frame1) with help covers the window until clicked away
// (or a key is pressed). "Copy as Hex Bytes" puts the encoded bytes on the
// clipboard for a hex editor. F1 opens the user guide; the boxes' context
// menus offer it, About and "Stay on Top" (on unless the user turned it
// off, remembered in the settings file).

#include <QWidget>

#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace varnel {

class TokenView;
class WindowHelp;

// The splash panel's help text, CR LF line breaks and trailing spaces included.
extern const char16_t kTextHelperHelp[];

class TextHelperWindow : public QWidget {
  Q_OBJECT
 public:
  // `settingsFile` empty: DefaultSettingsFile().
  explicit TextHelperWindow(QWidget* parent = nullptr, const QString& settingsFile = QString());

  // $XDG_CONFIG_HOME/varnel/text-helper.conf
  static QString DefaultSettingsFile();

  bool staysOnTop() const;
  // "Stay on Top" ("stayOnTop"): the flag changed at once, kept for the next start.
  void setStayOnTop(bool on);

  // How the window tells the user something (a modal message box unless
  // replaced; tests answer it without a person).
  using Notifier = std::function<void(const QString& title, const QString& text)>;
  void setNotifier(Notifier notifier);

 public slots:
  // The bytes of the whole input as hex pairs on the clipboard, or, when a
  // character is left unconverted, nothing copied and a message saying where.
  void copyHexBytes();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildSplash();
  void buildHelp();
  void encodeInput();
  void hideSplash();
  bool splashKey(QEvent* event);

  QTextEdit* input_ = nullptr;
  TokenView* output_ = nullptr;
  QPushButton* separator_ = nullptr;
  QGroupBox* splash_ = nullptr;
  QPlainTextEdit* helpText_ = nullptr;
  QLabel* startLabel_ = nullptr;
  QAction* copyHexAction_ = nullptr;
  QAction* stayOnTop_ = nullptr;
  QString settingsFile_;
  WindowHelp* help_ = nullptr;
  Notifier notifier_;
  bool startLabelPressed_ = false;
};

}  // namespace varnel

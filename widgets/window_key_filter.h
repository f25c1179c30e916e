// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sees every key typed anywhere in one window before its controls do.

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace varnel {

// Keys that type a character: digits and Backspace pass, every other
// character (letters, punctuation, space, Enter, Escape) is discarded.
// Either way `characterTyped` is emitted, so the window hides its pickers.
// Keys that type nothing (arrows, Tab, Delete, Home, End, Ctrl shortcuts)
// keep their usual effect.
//
// The drop-down list of an open picker counts as part of the window; there
// Enter, Escape and the navigation keys stay the list's own (Escape also
// emits `characterTyped`, so the picker closes with its list). Other windows
// (message and input boxes) are not filtered. Controls that choose with
// Enter or Space (LetChooseKeysThrough) get those two keys, so the window
// works without a mouse; they still hide the pickers.
class WindowKeyFilter : public QObject {
  Q_OBJECT
 public:
  // Watches `window` and all its children, present and future.
  explicit WindowKeyFilter(QWidget* window);
  ~WindowKeyFilter() override;

  enum class KeyKind { NoCharacter, Passed, Discarded };
  // How the filter treats a key press, wherever it is typed.
  static KeyKind Classify(const QKeyEvent& event);

  // Lets Enter and Space reach `control`, which chooses with them (a
  // picture, a button, a check box, a list whose entries open).
  static void LetChooseKeysThrough(QWidget* control);
  static bool TakesChooseKeys(const QObject* control);

 signals:
  void characterTyped();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool inWindow(QObject* watched, bool& inPopup) const;

  QPointer<QWidget> window_;
};

}  // namespace varnel

#pragma once
// Sees every key typed anywhere in one window before its controls do.

#include <QObject>

class QWidget;

namespace varnel {

// Keys that type a character: digits and Backspace pass, every other
// character (letters, punctuation, space, Enter, Escape) is discarded.
// Either way `characterTyped` is emitted, so the window hides its pickers.
// Keys that type nothing (arrows, Tab, Delete, Home, End, Ctrl shortcuts)
// keep their usual effect.
class WindowKeyFilter : public QObject {
  Q_OBJECT
 public:
  // Watches `window` and all its children, present and future.
  explicit WindowKeyFilter(QWidget* window);

 signals:
  void characterTyped();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
};

}  // namespace varnel

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_helper_window.h"

#include "dialogue_encoder.h"
#include "text_helper_icon.h"
#include "window_style.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace varnel {

const char16_t kTextHelperHelp[] =
    u"Varnel_Text does NOT edit text in the ROM.  It simply \r\n"
    u"translated text that you type in into its compressed form.\r\n"
    u"\r\n"
    u"It is easy to type the Hex values into your favorite editor, but \r\n"
    u"make sure you download a Chrono Trigger Table file (so you \r\n"
    u"know where to place the text :-)\r\n";

namespace {

QFont Styled(QFont font, bool bold, bool italic) {
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

void SetBase(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  PaintBackground(palette, QPalette::Base, colour);
  widget->setPalette(palette);
}

QTextEdit* MakeRichTextBox(QWidget* parent, const char* name, const QRect& geometry, qreal points,
                           const QColor& background) {
  auto* box = new QTextEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(geometry);
  box->setFont(FixedFont(points));
  SetBase(box, background);
  box->setAcceptRichText(false);  // pasted formatting would only get in the way
  box->setTabChangesFocus(true);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return box;
}

}  // namespace

TextHelperWindow::TextHelperWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("0(0)"));
  setWindowIcon(TextHelperIcon());
  setFixedSize(521, 176);

  // Created lowest first, so the stacking order follows.
  realText_ = MakeRichTextBox(this, "RealText", QRect(0, 0, 521, 89), 15, QColor(230, 242, 253));
  romText_ = MakeRichTextBox(this, "RomText", QRect(0, 88, 521, 89), 9.75, QColor(224, 224, 224));
  // The program writes the output and never reads it back.
  romText_->setReadOnly(true);
  romText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  romText_->setFocusPolicy(Qt::StrongFocus);

  command1_ = new QPushButton(this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setGeometry(448, 0, 5, 89);
  command1_->setEnabled(false);

  BuildSplash();

  setTabOrder(romText_, realText_);
  setTabOrder(realText_, command1_);
  romText_->setFocus();

  connect(realText_, &QTextEdit::textChanged, this, &TextHelperWindow::EncodeInput);
}

void TextHelperWindow::BuildSplash() {
  frame1_ = new QGroupBox(QStringLiteral("Varnel_Text . . . (Chrono Trigger Text Helper)"), this);
  frame1_->setObjectName(QStringLiteral("Frame1"));
  frame1_->setGeometry(0, 0, 521, 177);
  frame1_->setAutoFillBackground(true);  // covers the boxes beneath

  text1_ = new QPlainTextEdit(frame1_);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setGeometry(8, 16, 505, 129);
  text1_->setFont(Styled(SansFont(12), true, false));
  SetBase(text1_, QColor(255, 255, 192));
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text1_->setPlainText(
      QString::fromUtf16(kTextHelperHelp).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // Help only: a press here dismisses the panel, so it never takes focus.
  text1_->setReadOnly(true);
  text1_->setFocusPolicy(Qt::NoFocus);

  label1_ = new QLabel(QStringLiteral("CLICK ANYWHERE TO START!!!"), frame1_);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setGeometry(8, 152, 505, 25);
  label1_->setAlignment(Qt::AlignCenter);
  label1_->setFont(Styled(SansFont(9.75), true, true));

  frame1_->installEventFilter(this);
  text1_->viewport()->installEventFilter(this);
  label1_->installEventFilter(this);
  frame1_->raise();
}

bool TextHelperWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == label1_) {
    // A click on the label counts when the button comes up over it; the
    // press is kept from the panel beneath, which would hide at once.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
      labelPressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
      return true;
    }
    if (type == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const bool clicked = labelPressed_ && mouse->button() == Qt::LeftButton &&
                           label1_->rect().contains(mouse->position().toPoint());
      labelPressed_ = false;
      if (clicked) HideSplash();
      return true;
    }
  } else if ((watched == frame1_ || watched == text1_->viewport()) && type == QEvent::MouseButtonPress) {
    HideSplash();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TextHelperWindow::HideSplash() { frame1_->hide(); }

void TextHelperWindow::EncodeInput() {
  // The box separates lines with LF; the encoder expects CR LF.
  QString text = realText_->toPlainText();
  text.replace(u'\n', QStringLiteral("\r\n"));
  const EncodeResult result = EncodeDialogue(text);
  romText_->setPlainText(result.tokens);
  if (result.charCount >= 1) setWindowTitle(FormatStatistics(result.charCount, result.byteCount));
}

}  // namespace varnel

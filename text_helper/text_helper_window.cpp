// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_helper_window.h"

#include "dialogue_encoder.h"
#include "etched_group.h"
#include "focus_ring.h"
#include "hex_bytes.h"
#include "paragraph_layout.h"
#include "text_helper_icon.h"
#include "token_view.h"
#include "window_frame.h"
#include "window_help.h"
#include "window_style.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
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

const QString kStayOnTopKey = QStringLiteral("stayOnTop");

QFont Styled(QFont font, bool bold, bool italic) {
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

// Light boxes keep black text whatever the desktop theme's text colour.
void SetBase(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  PaintBackground(palette, QPalette::Base, colour);
  widget->setPalette(palette);
}

}  // namespace

TextHelperWindow::TextHelperWindow(QWidget* parent, const QString& settingsFile)
    : QWidget(parent, FixedWindowFlags()),
      settingsFile_(settingsFile.isEmpty() ? DefaultSettingsFile() : settingsFile) {
  setObjectName(QStringLiteral("Form1"));
  // Beside the hex editor the bytes are typed into: on top unless the user
  // said otherwise.
  const bool onTop = QSettings(settingsFile_, QSettings::IniFormat).value(kStayOnTopKey, true).toBool();
  setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  setWindowTitle(QStringLiteral("0(0)"));
  setWindowIcon(TextHelperIcon());
  setFixedSize(521, 176);
  ShowKeyboardFocus();

  // Created lowest first, so the stacking order follows.
  input_ = new QTextEdit(this);
  input_->setObjectName(QStringLiteral("RealText"));
  // Paragraphs laid out as they come into sight: a large paste stays quick.
  input_->document()->setDocumentLayout(new ParagraphLayout(input_->document()));
  input_->setGeometry(0, 0, 521, 89);
  input_->setFont(FixedFont(15));
  SetBase(input_, QColor(230, 242, 253));
  input_->setAcceptRichText(false);  // pasted formatting would only get in the way
  input_->setTabChangesFocus(true);
  input_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  input_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  input_->setAccessibleName(QStringLiteral("Dialogue"));
  input_->setAccessibleDescription(QStringLiteral("The English text to encode."));

  // The program writes the output and never reads it back.
  output_ = new TokenView(this);
  output_->setObjectName(QStringLiteral("RomText"));
  output_->setGeometry(0, 88, 521, 89);
  output_->setFont(FixedFont(9.75));
  SetBase(output_, QColor(224, 224, 224));
  output_->setAccessibleName(QStringLiteral("Tokens"));
  output_->setAccessibleDescription(QStringLiteral("The dialogue in the game's text encoding."));

  copyHexAction_ = new QAction(QStringLiteral("Copy as &Hex Bytes"), this);
  copyHexAction_->setObjectName(QStringLiteral("mnucopyhex"));
  copyHexAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  // Anywhere in the window: the bytes are wanted right after typing.
  copyHexAction_->setShortcutContext(Qt::WindowShortcut);
  copyHexAction_->setEnabled(false);
  connect(copyHexAction_, &QAction::triggered, this, &TextHelperWindow::copyHexBytes);
  output_->addAction(copyHexAction_);

  separator_ = new QPushButton(this);
  separator_->setObjectName(QStringLiteral("Command1"));
  separator_->setGeometry(448, 0, 5, 89);
  separator_->setEnabled(false);
  separator_->setAccessibleName(QStringLiteral("Divider"));

  stayOnTop_ = new QAction(QStringLiteral("Stay on &Top"), this);
  stayOnTop_->setObjectName(QStringLiteral("stayOnTop"));
  stayOnTop_->setCheckable(true);
  stayOnTop_->setChecked(onTop);
  connect(stayOnTop_, &QAction::toggled, this, &TextHelperWindow::setStayOnTop);
  output_->addAction(stayOnTop_);

  buildSplash();
  buildHelp();
  AddCloseWindowKey(this);
  AddQuitKey(this);

  setTabOrder(output_, input_);
  setTabOrder(input_, separator_);
  output_->setFocus();

  notifier_ = [this](const QString& title, const QString& text) {
    QMessageBox::information(this, title, text);
  };
  connect(input_, &QTextEdit::textChanged, this, &TextHelperWindow::encodeInput);
}

void TextHelperWindow::setNotifier(Notifier notifier) { notifier_ = std::move(notifier); }

QString TextHelperWindow::DefaultSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/varnel/text-helper.conf");
}

bool TextHelperWindow::staysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void TextHelperWindow::setStayOnTop(bool on) {
  QSettings(settingsFile_, QSettings::IniFormat).setValue(kStayOnTopKey, on);
  if (stayOnTop_->isChecked() != on) stayOnTop_->setChecked(on);
  if (staysOnTop() == on) return;
  // A new flag hides the window: shown again where it was.
  const bool shown = isVisible();
  const QPoint at = pos();
  setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (!shown) return;
  move(at);
  show();
}

void TextHelperWindow::buildSplash() {
  splash_ = new EtchedGroup(QStringLiteral("Varnel_Text . . . (Chrono Trigger Text Helper)"), this);
  splash_->setObjectName(QStringLiteral("Frame1"));
  splash_->setGeometry(0, 0, 521, 177);
  splash_->setAutoFillBackground(true);  // covers the boxes beneath

  helpText_ = new QPlainTextEdit(splash_);
  helpText_->setObjectName(QStringLiteral("Text1"));
  helpText_->setGeometry(8, 16, 505, 129);
  helpText_->setFont(Styled(SansFont(12), true, false));
  SetBase(helpText_, QColor(255, 255, 192));
  helpText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  helpText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  helpText_->setPlainText(
      QString::fromUtf16(kTextHelperHelp).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // Help only: a press here dismisses the panel, so it never takes focus.
  helpText_->setReadOnly(true);
  helpText_->setFocusPolicy(Qt::NoFocus);

  startLabel_ = new QLabel(QStringLiteral("CLICK ANYWHERE TO START!!!"), splash_);
  startLabel_->setObjectName(QStringLiteral("Label1"));
  startLabel_->setGeometry(8, 152, 505, 25);
  startLabel_->setAlignment(Qt::AlignCenter);
  startLabel_->setFont(Styled(SansFont(9.75), true, true));

  splash_->installEventFilter(this);
  helpText_->viewport()->installEventFilter(this);
  startLabel_->installEventFilter(this);
  // The keyboard's way past the panel: the boxes under it have the focus.
  input_->installEventFilter(this);
  output_->installEventFilter(this);
  splash_->setAccessibleDescription(helpText_->toPlainText() + QStringLiteral(" Press any key to start."));
  splash_->raise();
}

void TextHelperWindow::buildHelp() {
  help_ = new WindowHelp(
      this, {.program = QStringLiteral("Varnel_Text"),
             .imagePath = {},
             .tell = [this](const QString& title, const QString& text) { notifier_(title, text); }});
  // Both boxes cover the whole window: their context menus carry the entries.
  output_->addAction(help_->guideAction());
  output_->addAction(help_->aboutAction());
  input_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(input_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = input_->createStandardContextMenu();
    menu->addSeparator();
    menu->addAction(stayOnTop_);
    menu->addAction(help_->guideAction());
    menu->addAction(help_->aboutAction());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(input_->mapToGlobal(at));
  });
}

bool TextHelperWindow::splashKey(QEvent* event) {
  if (event->type() != QEvent::KeyPress || !splash_->isVisible()) return false;
  hideSplash();
  // Enter, Space and Escape only dismiss it; any other key goes on as typed.
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape: return true;
    default: return false;
  }
}

bool TextHelperWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == input_ || watched == output_)
    return splashKey(event) || QWidget::eventFilter(watched, event);
  if (watched == startLabel_) {
    // A click on the label counts when the button comes up over it; the
    // press is kept from the panel beneath, which would hide at once.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
      startLabelPressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
      return true;
    }
    if (type == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const bool clicked = startLabelPressed_ && mouse->button() == Qt::LeftButton &&
                           startLabel_->rect().contains(mouse->position().toPoint());
      startLabelPressed_ = false;
      if (clicked) hideSplash();
      return true;
    }
  } else if ((watched == splash_ || watched == helpText_->viewport()) && type == QEvent::MouseButtonPress) {
    hideSplash();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TextHelperWindow::hideSplash() { splash_->hide(); }

void TextHelperWindow::encodeInput() {
  // The box separates lines with LF; the encoder expects CR LF.
  EncodeResult result = EncodeDialogue(DialogueLineBreaks(input_->toPlainText()));
  output_->setPlainText(std::move(result.tokens));
  copyHexAction_->setEnabled(result.charCount >= 1);
  if (result.charCount >= 1) setWindowTitle(FormatStatistics(result.charCount, result.byteCount));
}

void TextHelperWindow::copyHexBytes() {
  const HexBytes bytes = EncodeHexBytes(DialogueLineBreaks(input_->toPlainText()));
  if (bytes.unconverted) {
    notifier_(QStringLiteral("Varnel_Text"),
              QStringLiteral("Nothing was copied: %1.").arg(DescribeUnconverted(*bytes.unconverted)));
    return;
  }
  if (!bytes.hex.isEmpty()) QGuiApplication::clipboard()->setText(bytes.hex);
}

}  // namespace varnel

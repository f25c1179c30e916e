// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widget_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace varnel {

void WidgetDialogs::Message(const QString& title, const QString& text) {
  QMessageBox::information(QApplication::activeWindow(), title, text, QMessageBox::Ok);
}

std::optional<QString> WidgetDialogs::Input(const QString& title, const QString& prompt,
                                            const QString& defaultAnswer) {
  bool accepted = false;
  const QString answer = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal,
                                               defaultAnswer, &accepted);
  if (!accepted) return std::nullopt;
  return answer;
}

QString WidgetDialogs::OpenFile(const QString& title, const QString& filter) {
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(), filter);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): as OpenFile, then where
QString WidgetDialogs::OpenFileIn(const QString& title, const QString& filter, const QString& folder) {
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
}

int WidgetDialogs::Question(const QString& title, const QString& text, const QStringList& buttons,
                            int defaultButton) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, QApplication::activeWindow());
  QList<QAbstractButton*> added;
  for (const QString& label : buttons) added.append(box.addButton(label, QMessageBox::ActionRole));
  if (defaultButton >= 0 && defaultButton < added.size())
    box.setDefaultButton(qobject_cast<QPushButton*>(added[defaultButton]));
  // Escape and the close box need an escape button; a hidden one that is
  // none of the caller's gives -1, no choice.
  QPushButton* none = box.addButton(QMessageBox::Cancel);
  none->hide();
  box.setEscapeButton(none);
  box.exec();
  return int(added.indexOf(box.clickedButton()));
}

FailureChoice WidgetDialogs::Failure(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title,
                  text + QStringLiteral("\n\nRetry runs the whole load or save again; "
                                        "Quit ends the program."),
                  QMessageBox::NoButton, QApplication::activeWindow());
  QPushButton* retry = box.addButton(QStringLiteral("Retry"), QMessageBox::AcceptRole);
  box.addButton(QStringLiteral("Quit"), QMessageBox::RejectRole);
  box.setDefaultButton(retry);
  box.exec();
  return box.clickedButton() == retry ? FailureChoice::Retry : FailureChoice::Quit;
}

void WidgetDialogs::Quit(int exitCode) {
  // Queued: the caller returns to the window first, and exec() returns to
  // main, which flushes; before exec() it returns as soon as it starts.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

}  // namespace varnel

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of bench_startup: the least a Qt Widgets program does to
// show a window, one label.
#include "program_start.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  varnel::ExitAfterFirstPaintWhenAsked();
  QLabel label(QStringLiteral("Varnel"));
  label.show();
  return QApplication::exec();
}

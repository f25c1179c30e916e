// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// varnel-tool: the suite's data from the command line. Qt Core only, so it
// runs without a display.
#include "tool_command.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  varnel::tool::ToolIo io{out, err, [] {
                            QFile in;
                            return in.open(stdin, QIODevice::ReadOnly) ? in.readAll() : QByteArray();
                          }};
  const int code = varnel::tool::RunTool(QCoreApplication::arguments().mid(1), io);
  out.flush();
  err.flush();
  return code;
}

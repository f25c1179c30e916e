// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for varnel-tool's whole-process times: a Qt Core program that
// starts as the tool does and reads the same image whole, nothing more. The
// tool's commands should stay within twice its time, for example:
//   hyperfine -N --warmup 5 'build-rel/bin/read_image_floor game.smc'
//     'build-rel/bin/varnel-tool export game.smc enemies'
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char* argv[]) {
  const QCoreApplication app(argc, argv);
  QFile image(QCoreApplication::arguments().value(1));
  if (!image.open(QIODevice::ReadOnly)) return 2;
  const QByteArray bytes = image.readAll();
  QTextStream(stdout) << bytes.size() << '\n';
  return image.error() == QFileDevice::NoError ? 0 : 2;
}

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for varnel-tool's whole-process times: a Qt Core program that
// starts as the tool does and reads the files it is given whole, nothing
// more (bench/bench_patch_process.cpp runs it beside the tool's commands,
// with the same image or images and patch). For example:
//   build-rel/bin/read_image_floor original.smc modified.smc
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char* argv[]) {
  const QCoreApplication app(argc, argv);
  const QStringList paths = QCoreApplication::arguments().mid(1);
  if (paths.isEmpty()) return 2;
  qint64 total = 0;
  for (const QString& path : paths) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 2;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return 2;
    total += bytes.size();
  }
  QTextStream(stdout) << total << '\n';
  return 0;
}

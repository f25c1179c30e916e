// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the two images the patch benchmarks use into FOLDER, for timing
// varnel-tool's patch commands as whole processes (scripts/bench_tool.sh):
// original.smc, 4 MiB and a copier header, and modified.smc, the same with
// 2,000 scattered changed bytes and a few changed blocks.
#include "changed_images.h"
#include "synthetic_image.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace varnel;
  using namespace varnel::testing;
  const QCoreApplication app(argc, argv);
  const QDir folder(QCoreApplication::arguments().value(1, QStringLiteral(".")));
  const QByteArray original = PatternBytes(kSyntheticImageSize);
  QByteArray modified = original;
  ScatterChanges(modified, kCopierHeaderSize, 2000, 7);
  ChangeBlocks(modified, 8);
  const bool written = Write(folder.filePath(QStringLiteral("original.smc")), original) &&
                       Write(folder.filePath(QStringLiteral("modified.smc")), modified);
  return written ? 0 : 2;
}

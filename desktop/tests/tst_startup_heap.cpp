// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup_heap.h"

#include <QtTest>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace varnel;

namespace {

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

}  // namespace

class TstStartupHeap : public QObject {
  Q_OBJECT
 private slots:
  // What a start-up asks for after the warm-up (a backing store's block and
  // many small ones, all written) lands on pages already there.
  void aWarmedHeapServesStartUpWithoutFaults() {
    if (!WarmStartUpHeap()) QSKIP("the C library, the kernel or a sanitizer leaves the heap as it is");
    const long before = MinorFaults();
    std::vector<void*> blocks;
    blocks.push_back(std::malloc(std::size_t(1) << 20));
    for (int i = 0; i < 1500; ++i) blocks.push_back(std::malloc(std::size_t(64 + i % 700)));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      QVERIFY(blocks[i]);
      std::memset(blocks[i], 1, i == 0 ? std::size_t(1) << 20 : std::size_t(64 + (i - 1) % 700));
    }
    const long faults = MinorFaults() - before;
    for (void* block : blocks) std::free(block);
    // 1.6 MiB touched: 400 pages would each fault without the warm-up.
    QVERIFY2(faults < 40, qPrintable(QStringLiteral("%1 page faults").arg(faults)));
  }
};

QTEST_APPLESS_MAIN(TstStartupHeap)
#include "tst_startup_heap.moc"

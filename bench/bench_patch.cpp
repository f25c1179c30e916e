// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Making and applying patches between two 4 MiB images held in memory: 2,000
// scattered changed bytes and a few changed blocks (a fill, a move, new data
// written twice), as a hack of some size has them. `fresh_pages` counts the
// pages of new memory an iteration touches (minor page faults): on a
// virtual machine each costs microseconds, and a process of the tool pays
// them all.
#include "changed_images.h"
#include "crc32.h"
#include "image_patch.h"
#include "synthetic_image.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace varnel;
using namespace varnel::testing;

namespace {

struct Pair {
  QByteArray original = PatternBytes(kSyntheticImageSize);
  QByteArray modified = Modified(original);

  static QByteArray Modified(QByteArray image) {
    ScatterChanges(image, kCopierHeaderSize, 2000, 7);
    ChangeBlocks(image, 8);
    return image;
  }
};

const Pair& Images() {
  static const Pair pair;
  return pair;
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

void CountFreshPages(benchmark::State& state, long before) {
  state.counters["fresh_pages"] =
      benchmark::Counter(double(MinorFaults() - before), benchmark::Counter::kAvgIterations);
}

void Create(benchmark::State& state, PatchFormat format) {
  const Pair& images = Images();
  qsizetype size = 0;
  const long faults = MinorFaults();
  for (auto _ : state) {
    const Result<QByteArray> patch = CreatePatch(images.original, images.modified, format);
    if (!patch) state.SkipWithError("not made");
    size = patch->size();
  }
  state.counters["patch_bytes"] = double(size);
  CountFreshPages(state, faults);
}

void Apply(benchmark::State& state, PatchFormat format) {
  const Pair& images = Images();
  const QByteArray patch = *CreatePatch(images.original, images.modified, format);
  const long faults = MinorFaults();
  for (auto _ : state) {
    const Result<Patch> read = ReadPatch(patch);
    if (!read) state.SkipWithError("not read");
    const Result<PatchedImage> patched = ApplyPatch(*read, images.original);
    if (!patched || patched->bytes != images.modified) state.SkipWithError("not applied");
    benchmark::DoNotOptimize(patched->changedCount());  // the tool says how many
  }
  CountFreshPages(state, faults);
}

}  // namespace

static void BM_CreateBps(benchmark::State& state) { Create(state, PatchFormat::Bps); }
BENCHMARK(BM_CreateBps)->Unit(benchmark::kMillisecond);

static void BM_CreateIps(benchmark::State& state) { Create(state, PatchFormat::Ips); }
BENCHMARK(BM_CreateIps)->Unit(benchmark::kMillisecond);

static void BM_ApplyBps(benchmark::State& state) { Apply(state, PatchFormat::Bps); }
BENCHMARK(BM_ApplyBps)->Unit(benchmark::kMillisecond);

static void BM_ApplyIps(benchmark::State& state) { Apply(state, PatchFormat::Ips); }
BENCHMARK(BM_ApplyIps)->Unit(benchmark::kMillisecond);

// What every BPS apply pays at least: the CRC-32 of the image, twice.
static void BM_Crc32OfImage(benchmark::State& state) {
  const Pair& images = Images();
  for (auto _ : state) benchmark::DoNotOptimize(Crc32(images.original));
}
BENCHMARK(BM_Crc32OfImage)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

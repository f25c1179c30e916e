// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// One record commit through the change path, as a click makes it: with the
// checksum kept right (the sum known from the last write, moved by the
// change's bytes) and, for the difference, with a checksum already wrong;
// and the floor under it: the least a rollback journal must do to write one
// field all or nothing, in plain POSIX calls on the same file system.
#include "enemy_records.h"
#include "image_change.h"
#include "image_journal.h"
#include "rom_header.h"
#include "scripted_questions.h"
#include "synthetic_image.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace varnel;

namespace {

// One enemy's HP, written again and again with a new value each time.
class FieldCommits {
 public:
  explicit FieldCommits(testing::SyntheticImage& image) : image_(image) {
    Result<TableValues> loaded = LoadTable(EnemyTable, image.opened());
    if (loaded.ok()) {
      loaded_ = *loaded;
      wanted_ = *loaded;
    }
    ok_ = loaded.ok();
  }
  bool ok() const { return ok_; }
  // Gives whether the write kept the checksum right.
  bool commit(bool& kept) {
    if (++hp_ == loaded_.row(3)[0]) ++hp_;  // always a change
    wanted_.row(3)[0] = hp_;
    ImageChanges changes;
    changes.addRow(EnemyTable, 3, loaded_.row(3), wanted_.row(3));
    const bool written = WriteChanges(image_.opened(), changes, questions_).ok();
    if (written) loaded_.row(3)[0] = hp_;
    kept = changes.keptChecksum().has_value();
    return written;
  }

 private:
  testing::SyntheticImage& image_;
  TableValues loaded_{EnemyTable};
  TableValues wanted_{EnemyTable};
  testing::ScriptedQuestions questions_;
  std::uint16_t hp_ = 0;
  bool ok_ = false;
};

void CommitOneField(benchmark::State& state, bool checksumRight) {
  testing::SyntheticImage image;
  if (!checksumRight) image.poke(0x101DE, QByteArray("\x34\x12", 2));
  FieldCommits commits(image);
  if (!commits.ok()) {
    state.SkipWithError("load failed");
    return;
  }
  bool kept = false;
  for (auto _ : state) {
    if (!commits.commit(kept)) state.SkipWithError("write failed");
  }
  if (kept != checksumRight) state.SkipWithError("the checksum was not handled as expected");
}

// The least syscalls a rollback journal needs for a one-field write: the
// journal made, written and flushed, its name flushed with the folder; the
// field and the checksum words written and flushed (data only: the size
// stays); the journal removed. Its bytes as many as the suite's journal of
// the same write.
class JournalFloor {
 public:
  explicit JournalFloor(const testing::SyntheticImage& image)
      : image_(::open(QFile::encodeName(image.path()).constData(), O_RDWR | O_CLOEXEC)),
        folder_(QFile::encodeName(image.folder())),
        journal_(QFile::encodeName(image.path() + QStringLiteral("-floor-journal"))),
        record_(120, 0x5A) {}
  JournalFloor(const JournalFloor&) = delete;
  JournalFloor& operator=(const JournalFloor&) = delete;
  ~JournalFloor() {
    if (image_ >= 0) ::close(image_);
  }
  bool run() {
    const int journal = ::open(journal_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (journal < 0) return false;
    bool ok = ::pwrite(journal, record_.data(), record_.size(), 0) == ssize_t(record_.size()) &&
              ::fsync(journal) == 0;
    ::close(journal);
    const int folder = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && folder >= 0 && ::fsync(folder) == 0;
    if (folder >= 0) ::close(folder);
    ++value_;
    const std::array<std::uint8_t, 2> field = {value_, std::uint8_t(value_ >> 8)};
    const std::array<std::uint8_t, 4> words = {std::uint8_t(~value_), 0xFF, value_, 0};
    ok = ok && ::pwrite(image_, field.data(), field.size(), 0x240000) == ssize_t(field.size()) &&
         ::pwrite(image_, words.data(), words.size(), 0x101DC) == ssize_t(words.size()) &&
         ::fdatasync(image_) == 0;
    return ::unlink(journal_.constData()) == 0 && ok;
  }

 private:
  int image_;
  QByteArray folder_;
  QByteArray journal_;
  std::vector<std::uint8_t> record_;
  std::uint8_t value_ = 0;
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double ThreadCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace

static void BM_CommitKeepingChecksum(benchmark::State& state) { CommitOneField(state, true); }
BENCHMARK(BM_CommitKeepingChecksum)->Unit(benchmark::kMillisecond);

static void BM_CommitChecksumAlreadyWrong(benchmark::State& state) { CommitOneField(state, false); }
BENCHMARK(BM_CommitChecksumAlreadyWrong)->Unit(benchmark::kMillisecond);

// What the floor alone takes.
static void BM_JournalFloor(benchmark::State& state) {
  const testing::SyntheticImage image;
  JournalFloor floor(image);
  for (auto _ : state) {
    if (!floor.run()) state.SkipWithError("the floor's calls failed");
  }
}
BENCHMARK(BM_JournalFloor)->Unit(benchmark::kMillisecond);

// A commit and the floor in turn, in one process on one file system, so
// both see the same load: the time is the commit's; the counters give the
// medians of both, the commit's processor time, and their ratio.
static void BM_CommitAgainstJournalFloor(benchmark::State& state) {
  testing::SyntheticImage image;
  const testing::SyntheticImage floorImage;
  FieldCommits commits(image);
  JournalFloor floor(floorImage);
  bool kept = false;
  if (!commits.ok() || !commits.commit(kept)) {  // the backup, made before the turns measured
    state.SkipWithError("load failed");
    return;
  }
  std::vector<double> commitWall;
  std::vector<double> commitCpu;
  std::vector<double> floorWall;
  for (auto _ : state) {
    const double cpu = ThreadCpuSeconds();
    auto start = std::chrono::steady_clock::now();
    const bool written = commits.commit(kept);
    const double commitTime = Seconds(std::chrono::steady_clock::now() - start);
    commitCpu.push_back(ThreadCpuSeconds() - cpu);
    start = std::chrono::steady_clock::now();
    const bool floored = floor.run();
    floorWall.push_back(Seconds(std::chrono::steady_clock::now() - start));
    commitWall.push_back(commitTime);
    state.SetIterationTime(commitTime);
    if (!written || !floored || !kept) state.SkipWithError("a write failed");
  }
  const double floorMedian = Median(floorWall);
  state.counters["commit_ms"] = Median(commitWall) * 1e3;
  state.counters["commit_cpu_ms"] = Median(commitCpu) * 1e3;
  state.counters["floor_ms"] = floorMedian * 1e3;
  state.counters["ratio"] = floorMedian > 0 ? Median(commitWall) / floorMedian : 0;
}
BENCHMARK(BM_CommitAgainstJournalFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

// What keeping the checksum by summing the whole file would add to a write:
// the file read and summed (now only when another program wrote it since).
static void BM_ChecksumOfWholeFile(benchmark::State& state) {
  const testing::SyntheticImage image;
  for (auto _ : state) {
    const Result<QByteArray> file = ReadWholeFile(image.path());
    benchmark::DoNotOptimize(file.ok() ? ComputeRomChecksum(*file) : 0);
  }
}
BENCHMARK(BM_ChecksumOfWholeFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

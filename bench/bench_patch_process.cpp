// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// varnel-tool's patch commands as a user feels them: whole processes,
// started and waited for, beside the floor (read_image_floor, a Qt Core
// program that only starts and reads the same files). The images are
// patch_fixture's: 4 MiB with a copier header, the second with 2,000
// scattered changed bytes and a few changed blocks. Every round runs each
// command and each floor once, one after the other, so a load that comes
// and goes falls on all of them alike; the benchmarks then report those
// rounds. Counters: the median, the median of the command's floor in the
// same rounds, and their ratio, by the clock (x_floor) and by processor
// time (x_floor_cpu, steadier on a busy machine).
//   bench_patch_process [--rounds=N] [--tool=PATH] [benchmark flags]
// --tool times another build of varnel-tool (an older one, say) in the
// same rounds' place.
// The temporary folder is TMPDIR's: the output's flush costs what that
// file system makes it cost.
#include "process_clock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr int kDefaultRounds = 30;

struct Sample {
  double seconds = 0;
  double cpuSeconds = 0;
};

using varnel::bench::ProgramFolder;
using varnel::bench::Seconds;

// Runs `argv` in `folder` with its output thrown away; nullopt unless it
// ends with `exitCode`.
std::optional<Sample> RunOnce(const std::vector<std::string>& args, const std::string& folder, int exitCode) {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  argv.reserve(copy.size() + 1);
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != exitCode) return std::nullopt;
  return Sample{std::chrono::duration<double>(end - start).count(),
                Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
}

struct Job {
  std::string name;
  std::vector<std::string> args;
  int exitCode = 0;
  std::string floor;              // the job that reads the same files; empty for a floor
  std::function<void()> prepare;  // before each run, not timed
};

struct Results {
  std::map<std::string, std::vector<Sample>> samples;
  std::string failure;
};

std::string toolPath;  // --tool, or the one built beside this program

std::vector<Job> Jobs(const std::string& bin, const QDir& folder) {
  const std::string tool = toolPath.empty() ? bin + "/varnel-tool" : toolPath;
  const std::string floor = bin + "/read_image_floor";
  const QString target = folder.filePath(QStringLiteral("target.smc"));
  const QString original = folder.filePath(QStringLiteral("original.smc"));
  // Each run applies the patch to the original as the user has it: on
  // the disk already, so the command's flushes carry only its own writes.
  auto restore = [target, original] {
    QFile from(original);
    QFile to(target);
    if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    to.write(from.readAll());
    to.flush();
    ::fsync(to.handle());
  };
  return {
      {"floor_read_one", {floor, "original.smc", "hack.bps"}, 0, {}, {}},
      {"floor_read_two", {floor, "original.smc", "modified.smc"}, 0, {}, {}},
      {"patch_create_bps",
       {tool, "patch", "create", "original.smc", "modified.smc", "-o", "new.bps"},
       0,
       "floor_read_two",
       {}},
      {"patch_create_ips",
       {tool, "patch", "create", "original.smc", "modified.smc", "-o", "new.ips"},
       0,
       "floor_read_two",
       {}},
      {"patch_apply_bps",
       {tool, "patch", "apply", "hack.bps", "original.smc", "-o", "patched.smc"},
       0,
       "floor_read_one",
       {}},
      {"patch_apply_in_place",
       {tool, "patch", "apply", "--in-place", "hack.bps", "target.smc"},
       0,
       "floor_read_one",
       restore},
      // Exit status 1: the patch changes something.
      {"diff_image_patch", {tool, "diff", "original.smc", "hack.bps"}, 1, "floor_read_one", {}},
  };
}

// The images, the patch, and the rounds.
Results Measure(int rounds) {
  Results results;
  const QTemporaryDir work;
  const QDir folder(work.path());
  const std::string dir = work.path().toStdString();
  const std::string bin = ProgramFolder();
  if (!RunOnce({bin + "/patch_fixture", dir}, dir, 0) ||
      !RunOnce({bin + "/varnel-tool", "patch", "create", "original.smc", "modified.smc", "-o", "hack.bps"},
               dir, 0)) {
    results.failure = "the images or the patch were not made";
    return results;
  }
  const std::vector<Job> jobs = Jobs(bin, folder);
  // One round not counted: the files in the page cache, the backup made.
  for (int round = -1; round < rounds; ++round) {
    for (const Job& job : jobs) {
      if (job.prepare) job.prepare();
      const std::optional<Sample> sample = RunOnce(job.args, dir, job.exitCode);
      if (!sample) {
        results.failure = job.name + " did not end as it should";
        return results;
      }
      if (round >= 0) results.samples[job.name].push_back(*sample);
    }
  }
  QFile made(folder.filePath(QStringLiteral("patched.smc")));
  QFile wanted(folder.filePath(QStringLiteral("modified.smc")));
  QFile inPlace(folder.filePath(QStringLiteral("target.smc")));
  if (!made.open(QIODevice::ReadOnly) || !wanted.open(QIODevice::ReadOnly) ||
      !inPlace.open(QIODevice::ReadOnly)) {
    results.failure = "the patched images cannot be read";
    return results;
  }
  const QByteArray expected = wanted.readAll();
  if (made.readAll() != expected || inPlace.readAll() != expected)
    results.failure = "a patched image is not the modified one";
  return results;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MedianOf(const std::vector<Sample>& samples, double Sample::*part) {
  std::vector<double> values;
  values.reserve(samples.size());
  for (const Sample& s : samples) values.push_back(s.*part);
  return Median(values);
}

const Results* measured = nullptr;

void Report(benchmark::State& state, const std::string& name, const std::string& floor) {
  if (!measured->failure.empty()) {
    state.SkipWithError(measured->failure.c_str());
    return;
  }
  const std::vector<Sample>& samples = measured->samples.at(name);
  const std::vector<Sample>& floors = measured->samples.at(floor);
  std::size_t i = 0;
  for (auto _ : state) state.SetIterationTime(samples[i++ % samples.size()].seconds);
  const double median = MedianOf(samples, &Sample::seconds);
  const double floorMedian = MedianOf(floors, &Sample::seconds);
  const double cpu = MedianOf(samples, &Sample::cpuSeconds);
  const double floorCpu = MedianOf(floors, &Sample::cpuSeconds);
  state.counters["median_ms"] = median * 1000;
  state.counters["floor_ms"] = floorMedian * 1000;
  state.counters["x_floor"] = median / floorMedian;
  state.counters["cpu_ms"] = cpu * 1000;
  state.counters["x_floor_cpu"] = floorCpu > 0 ? cpu / floorCpu : 0;
}

// --rounds=N and --tool=PATH, taken out of the arguments before the
// benchmark library sees them.
int TakeOwnFlags(int& argc, char** argv) {
  int rounds = kDefaultRounds;
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.starts_with("--rounds=")) {
      rounds = std::max(1, std::atoi(argv[i] + 9));
    } else if (arg.starts_with("--tool=")) {
      toolPath = QFileInfo(QString::fromLocal8Bit(argv[i] + 7)).absoluteFilePath().toStdString();
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return rounds;
}

}  // namespace

int main(int argc, char* argv[]) {
  const int rounds = TakeOwnFlags(argc, argv);
  const QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const Results results = Measure(rounds);
  measured = &results;
  const QDir none;
  for (const Job& job : Jobs({}, none)) {
    const std::string floor = job.floor.empty() ? job.name : job.floor;
    benchmark::RegisterBenchmark(
        job.name.c_str(), [name = job.name, floor](benchmark::State& state) { Report(state, name, floor); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(rounds);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return results.failure.empty() ? 0 : 1;
}

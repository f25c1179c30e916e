// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-process start-up: each program, started as a user starts it (with a
// FILE where it takes one), until its first window is painted, beside a
// one-label Qt window started in the same iteration. Counters, as medians
// over the iterations: the program's time and the label's, the ratio of
// the two, the same three for processor time (steadier than the clock on a
// busy machine), and both peak memories (maximum resident set).
#include "process_clock.h"
#include "synthetic_image.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double seconds = 0;
  double cpuSeconds = 0;
  double peakMiB = 0;
};

using varnel::bench::ProgramFolder;
using varnel::bench::Seconds;

// A session of its own: the programs' recent images go to a scratch
// configuration folder, not the user's, and their runtime folder is on a
// memory file system, as a desktop login's is (/run/user/UID).
const std::vector<std::string>& SessionEnvironment() {
  static const QTemporaryDir config;
  static const QTemporaryDir runtime(QDir(QStringLiteral("/dev/shm")).exists()
                                         ? QStringLiteral("/dev/shm/varnel-bench-XXXXXX")
                                         : QDir::tempPath() + QStringLiteral("/varnel-bench-XXXXXX"));
  static const std::vector<std::string> session{
      "XDG_CONFIG_HOME=" + config.path().toStdString(),
      "XDG_RUNTIME_DIR=" + runtime.path().toStdString(),
  };
  return session;
}

bool Replaced(const char* entry) {
  return std::string_view(entry).starts_with("XDG_CONFIG_HOME=") ||
         std::string_view(entry).starts_with("XDG_RUNTIME_DIR=");
}

Run RunOnce(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (!Replaced(*e)) env.emplace_back(*e);
  }
  env.insert(env.end(), SessionEnvironment().begin(), SessionEnvironment().end());
  env.emplace_back("VARNEL_EXIT_AFTER_FIRST_PAINT=1");
  env.emplace_back("QT_QPA_PLATFORM=offscreen");
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args{program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return {};
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return {std::chrono::duration<double>(end - start).count(),
          Seconds(usage.ru_utime) + Seconds(usage.ru_stime), double(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2) return *middle;
  return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

void BM_StartUp(benchmark::State& state, const char* program, bool withFile) {
  static const varnel::testing::SyntheticImage image;
  const std::string folder = ProgramFolder();
  const std::string label = folder + "/startup_label_window";
  const std::string exe = folder + "/" + program;
  std::vector<std::string> arguments;
  if (withFile) arguments.push_back(image.path().toStdString());
  std::vector<double> seconds, cpu, labelSeconds, labelCpu;
  double peak = 0;
  double labelPeak = 0;
  bool labelFirst = true;
  for (auto _ : state) {
    // Which of the two starts first alternates, so neither always finds the
    // caches as the other left them.
    Run yardstick;
    Run run;
    if (labelFirst) {
      yardstick = RunOnce(label, {});
      run = RunOnce(exe, arguments);
    } else {
      run = RunOnce(exe, arguments);
      yardstick = RunOnce(label, {});
    }
    labelFirst = !labelFirst;
    if (run.seconds <= 0 || yardstick.seconds <= 0) {
      state.SkipWithError("a program did not reach its first painted window");
      return;
    }
    state.SetIterationTime(run.seconds);
    seconds.push_back(run.seconds);
    cpu.push_back(run.cpuSeconds);
    labelSeconds.push_back(yardstick.seconds);
    labelCpu.push_back(yardstick.cpuSeconds);
    peak = std::max(peak, run.peakMiB);
    labelPeak = std::max(labelPeak, yardstick.peakMiB);
  }
  // Medians: a start that a busy machine held up does not move them.
  const double median = Median(seconds);
  const double labelMedian = Median(labelSeconds);
  state.counters["ms"] = median * 1000;
  state.counters["label_ms"] = labelMedian * 1000;
  state.counters["x_label"] = median / labelMedian;
  state.counters["cpu_ms"] = Median(cpu) * 1000;
  state.counters["label_cpu_ms"] = Median(labelCpu) * 1000;
  state.counters["x_label_cpu"] = Median(cpu) / Median(labelCpu);
  state.counters["peak_MiB"] = peak;
  state.counters["label_peak_MiB"] = labelPeak;
}

}  // namespace

BENCHMARK_CAPTURE(BM_StartUp, Varnel_with_FILE, "Varnel", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_StartUp, Varnel_chooser, "Varnel", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_StartUp, Varnel_Char_with_FILE, "Varnel_Char", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_StartUp, Varnel_Text, "Varnel_Text", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_StartUp, Quillop_with_FILE, "Quillop", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK_MAIN();

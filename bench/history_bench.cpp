// SPDX-License-Identifier: MIT
// The run history over a whole run of 10001 particles, ten minutes at 70
// frames a second, in each mode: the program runs on a host that keeps the
// history as the window and the page keep it, unpaced; and a run of gas
// long enough to fill the budget. Counters:
//   back_10s_ms, back_5min_ms  going back that far from the run's end (the
//                              slowest of several tries, each to a boundary
//                              just before a checkpoint, so the most frames
//                              are run again)
//   back_middle_ms             going back to the middle of what is kept,
//                              the farthest from both whole checkpoints
//   history_MiB                the history's log at the run's end
//   reach_min                  how far back the 64 MiB budget reaches, in
//                              minutes at 70 frames a second
//   frame_us, keep_us, keep_pct the system's own time per frame, the
//                              history's, and the one against the other
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "entry/system_checkpoints.h"
#include "hosts/common/run_history.h"
#include "platform/host.h"
#include "platform/scan_codes.h"
#include "platform/services.h"
#include "shell/program.h"
#include "shell/program_state.h"

namespace tw {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kTenMinutes = 10 * 60 * 70;
constexpr uint32_t kTenSeconds = 10 * 70;
constexpr uint32_t kFiveMinutes = 5 * 60 * 70;
constexpr int kTries = 5;

struct Mode {
  std::vector<uint8_t> keys;  // tapped one a boundary from boundary 2 on
  uint32_t settle = 0;        // frames run before the history starts
  uint32_t frames = kTenMinutes;
};

// What reading the clock itself takes (the least of many back-to-back
// reads): each measured span holds one read, which at rest is a large part
// of a frame, so both spans are taken without it.
Clock::duration ClockReadTime() {
  Clock::duration least = Clock::duration::max();
  for (int k = 0; k < 10000; ++k) {
    const Clock::time_point a = Clock::now();
    const Clock::time_point b = Clock::now();
    least = std::min(least, b - a);
  }
  return least;
}

Clock::duration WithoutClockRead(Clock::duration span, Clock::duration read) {
  return span > read ? span - read : Clock::duration::zero();
}

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

class HistoryHost final : public platform::Host {
 public:
  explicit HistoryHost(const Mode& mode) : mode_(mode), history_(entry::CheckpointsOfSystem()) {}

  int ReadLine(std::string& line) override {
    line = "10001";
    return 0;
  }

  void FrameBoundary() override {
    const Clock::time_point arrived = Clock::now();
    if (boundary_ > first_) frame_time_ += WithoutClockRead(arrived - left_, clock_read_);
    ++boundary_;
    std::vector<uint8_t> keys;
    const uint32_t tap = boundary_ - 2;
    if (boundary_ >= 2 && tap / 2 < mode_.keys.size()) {
      const uint8_t code = mode_.keys[tap / 2];
      keys.push_back(tap % 2 == 0 ? code : static_cast<uint8_t>(code | 0x80));
    }
    if (boundary_ == first_ + mode_.frames) {
      MeasureGoingBack();
      platform::RaiseInterrupt(platform::Irq::kKeyboard, kScanEsc);
      return;
    }
    for (const uint8_t byte : keys) platform::RaiseInterrupt(platform::Irq::kKeyboard, byte);
    if (boundary_ >= first_) {
      const Clock::time_point kept = Clock::now();
      history_.AtBoundary(boundary_);
      history_.Keep(keys, {});
      history_time_ += WithoutClockRead(Clock::now() - kept, clock_read_);
    }
    left_ = Clock::now();
  }

  double back_10s_ms = 0;
  double back_5min_ms = 0;
  double back_middle_ms = 0;
  double history_mib = 0;
  double reach_minutes = 0;
  double frame_us = 0;
  double keep_us = 0;

 private:
  // The slowest of a few tries from the run's end, each to the boundary
  // just before a checkpoint at least `back` from the end, and a different
  // one each time. Before each, the history is left holding the second
  // oldest checkpoint whole, so a try finds nothing rebuilt near its target
  // (as a jump there would).
  double SlowestBack(uint32_t back) {
    const uint32_t interval = hosts::HistoryLimits{}.checkpoint_interval;
    double slowest = 0;
    for (int k = 0; k < kTries; ++k) {
      uint32_t target = boundary_ - back - static_cast<uint32_t>(k) * 3 * interval;
      target -= (target - first_ + 1) % interval;  // the last before a checkpoint
      const uint32_t far = history_.oldest() + interval;
      if (!history_.GoTo(far) || !history_.GoTo(boundary_)) return -1;
      const Clock::time_point start = Clock::now();
      const bool went = history_.GoTo(target);
      const Clock::time_point done = Clock::now();
      if (!went || !history_.GoTo(boundary_)) return -1;
      slowest = std::max(slowest, Milliseconds(done - start));
    }
    return slowest;
  }

  void MeasureGoingBack() {
    const double frames = boundary_ - first_;
    frame_us = Milliseconds(frame_time_) * 1000 / frames;
    keep_us = Milliseconds(history_time_) * 1000 / frames;
    history_mib = static_cast<double>(history_.log_bytes_used()) / (1 << 20);
    // The log's room at this rate, or the index's room for checkpoints,
    // whichever ends first.
    const hosts::HistoryLimits limits;
    const double kept_minutes = (boundary_ - history_.oldest()) / (60.0 * 70.0);
    const double by_log = static_cast<double>(history_.log_capacity()) /
                          static_cast<double>(history_.log_bytes_used()) * kept_minutes;
    const double by_index =
        static_cast<double>(limits.most_checkpoints) * limits.checkpoint_interval / (60.0 * 70.0);
    reach_minutes = std::min(by_log, by_index);
    back_10s_ms = SlowestBack(kTenSeconds);
    back_5min_ms = SlowestBack(kFiveMinutes);
    back_middle_ms = SlowestBack((boundary_ - history_.oldest()) / 2);
  }

  const Mode& mode_;
  hosts::RunHistory history_;
  uint32_t boundary_ = 0;
  uint32_t first_ = mode_.settle + 1;
  Clock::time_point left_{};
  Clock::duration frame_time_{};
  Clock::duration history_time_{};
  Clock::duration clock_read_ = ClockReadTime();
};

// The program's console lines would go between the benchmark's.
class QuietStandardOutput {
 public:
  QuietStandardOutput() : saved_(dup(STDOUT_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  ~QuietStandardOutput() {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  QuietStandardOutput(const QuietStandardOutput&) = delete;
  QuietStandardOutput& operator=(const QuietStandardOutput&) = delete;

 private:
  int saved_;
};

void HistoryOfATenMinuteRun(benchmark::State& state, const Mode& mode) {
  for (auto _ : state) {
    ResetProgramState();
    HistoryHost host(mode);
    {
      QuietStandardOutput quiet;
      platform::SetActiveHost(&host);
      RunProgram({});
      platform::SetActiveHost(nullptr);
    }
    state.counters["back_10s_ms"] = host.back_10s_ms;
    state.counters["back_5min_ms"] = host.back_5min_ms;
    state.counters["back_middle_ms"] = host.back_middle_ms;
    state.counters["history_MiB"] = host.history_mib;
    state.counters["reach_min"] = host.reach_minutes;
    state.counters["frame_us"] = host.frame_us;
    state.counters["keep_us"] = host.keep_us;
    state.counters["keep_pct"] = 100 * host.keep_us / host.frame_us;
  }
  ResetProgramState();
}

const Mode kPour{};
const Mode kGas{{kScanG}};
const Mode kDrift{{kScanG, kScanD}};
const Mode kBoil{{kScanB}};
const Mode kFire{{kScanF}};
const Mode kFireWithoutGravity{{kScanF, kScanG}};
const Mode kSmoothed{{kScanO}};
const Mode kAtRest{{}, 8000};
const Mode kGasFillingTheBudget{{kScanG}, 0, 3 * kTenMinutes};

#define HISTORY_CASE(name, mode)                        \
  BENCHMARK_CAPTURE(HistoryOfATenMinuteRun, name, mode) \
      ->Iterations(1)                                   \
      ->Unit(benchmark::kMillisecond)

HISTORY_CASE(pour, kPour);
HISTORY_CASE(gas, kGas);
HISTORY_CASE(drift, kDrift);
HISTORY_CASE(boil, kBoil);
HISTORY_CASE(fire, kFire);
HISTORY_CASE(fire_without_gravity, kFireWithoutGravity);
HISTORY_CASE(smoothed_view, kSmoothed);
HISTORY_CASE(at_rest, kAtRest);
HISTORY_CASE(gas_30_minutes, kGasFillingTheBudget);

}  // namespace
}  // namespace tw

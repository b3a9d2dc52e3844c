// SPDX-License-Identifier: MIT
// A host that keeps the run's history as the window and the page keep it,
// with the bytes of each boundary from a plan, and a digest of the state
// dump at the boundaries a test asks about. At its last boundary it hands
// the history to the test, which may go back and forth in it from inside
// the boundary, then ends the run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "entry/system_checkpoints.h"
#include "hosts/common/run_history.h"
#include "platform/host.h"
#include "platform/scan_codes.h"
#include "platform/services.h"
#include "shell/main_loop.h"
#include "shell/program.h"
#include "shell/state_dump.h"

namespace tw::testing {

struct BoundaryBytes {
  std::vector<uint8_t> keys;
  std::vector<uint8_t> mouse;
};

using Plan = std::function<BoundaryBytes(uint32_t boundary)>;

inline uint64_t DumpDigest(uint32_t boundary) {
  uint64_t digest = 1469598103934665603u;
  for (const uint8_t byte : EncodeStateDump(boundary)) digest = (digest ^ byte) * 1099511628211u;
  return digest;
}

inline void Deliver(const BoundaryBytes& bytes) {
  for (const uint8_t byte : bytes.keys) platform::RaiseInterrupt(platform::Irq::kKeyboard, byte);
  for (const uint8_t byte : bytes.mouse) platform::RaiseInterrupt(platform::Irq::kMouse, byte);
}

class HistoryHost final : public platform::Host {
 public:
  using AtEnd = std::function<void(HistoryHost& host)>;

  // The run ends at the first boundary where `done` holds, after at_end.
  HistoryHost(std::string count, Plan plan, std::function<bool(HistoryHost&)> done,
              hosts::HistoryLimits limits, std::function<bool(uint32_t)> noted, AtEnd at_end)
      : count_(std::move(count)),
        plan_(std::move(plan)),
        done_(std::move(done)),
        noted_(std::move(noted)),
        at_end_(std::move(at_end)),
        history_(entry::CheckpointsOfSystem(), limits) {}

  int ReadLine(std::string& line) override {
    line = count_;
    return 0;
  }

  void FrameBoundary() override {
    ++boundary_;
    if (noted_(boundary_)) digests_[boundary_] = DumpDigest(boundary_);
    if (done_(*this)) {
      at_end_(*this);
      platform::RaiseInterrupt(platform::Irq::kKeyboard, kScanEsc);
      return;
    }
    history_.AtBoundary(boundary_);
    const BoundaryBytes bytes = plan_(boundary_);
    Deliver(bytes);
    history_.Keep(bytes.keys, bytes.mouse);
  }

  // Lives boundaries from the history's position up to `last` with another
  // plan, from inside the current boundary, as the loop would run them.
  void LiveTo(uint32_t last, const Plan& plan) {
    while (history_.position() < last) {
      const uint32_t boundary = history_.position();
      history_.AtBoundary(boundary);
      const BoundaryBytes bytes = plan(boundary);
      Deliver(bytes);
      history_.Keep(bytes.keys, bytes.mouse);
      tw::RunFrame();
    }
  }

  hosts::RunHistory& history() { return history_; }
  const std::map<uint32_t, uint64_t>& digests() const { return digests_; }
  uint32_t boundary() const { return boundary_; }

 private:
  std::string count_;
  Plan plan_;
  std::function<bool(HistoryHost&)> done_;
  std::function<bool(uint32_t)> noted_;
  AtEnd at_end_;
  hosts::RunHistory history_;
  uint32_t boundary_ = 0;
  std::map<uint32_t, uint64_t> digests_;
};

// Runs the program on the host; returns its exit status.
inline int RunOn(platform::Host& host) {
  platform::SetActiveHost(&host);
  const int status = RunProgram({});
  platform::SetActiveHost(nullptr);
  return status;
}

}  // namespace tw::testing

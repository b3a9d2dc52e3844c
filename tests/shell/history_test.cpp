// SPDX-License-Identifier: MIT
// The history on the real system, from inside a running program: every
// boundary it holds comes back as the run had it, and a branch from an
// earlier boundary runs as a straight run of its bytes does.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "history_host.h"
#include "platform/scan_codes.h"
#include "support/fresh_program.h"

namespace tw::testing {
namespace {

constexpr uint32_t kLast = 400;
constexpr uint32_t kBranch = 250;

// A make code at one boundary and its break code at the next.
bool Tap(uint32_t boundary, uint32_t at, uint8_t code, BoundaryBytes& bytes) {
  if (boundary == at) bytes.keys.push_back(code);
  if (boundary == at + 1) bytes.keys.push_back(static_cast<uint8_t>(code | 0x80));
  return boundary == at || boundary == at + 1;
}

// Gas and back, a wall drawn with the mouse, the smoothed view on and off,
// a reset, fire.
BoundaryBytes FirstPlan(uint32_t f) {
  BoundaryBytes bytes;
  Tap(f, 50, kScanG, bytes);
  Tap(f, 120, kScanG, bytes);
  if (f >= 150 && f < 170) bytes.mouse = {0x60, 0x03, static_cast<uint8_t>(f % 2)};
  Tap(f, 200, kScanO, bytes);
  Tap(f, 230, kScanO, bytes);
  Tap(f, 260, kScanEnter, bytes);
  Tap(f, 300, kScanF, bytes);
  return bytes;
}

// From the branch on: boil, and another wall.
BoundaryBytes BranchPlan(uint32_t f) {
  if (f < kBranch) return FirstPlan(f);
  BoundaryBytes bytes;
  Tap(f, 255, kScanB, bytes);
  if (f >= 280 && f < 300) bytes.mouse = {0x70, 0x3E, 0x02};
  return bytes;
}

hosts::HistoryLimits Every32() {
  hosts::HistoryLimits limits;
  limits.checkpoint_interval = 32;
  return limits;
}

class HistoryOfARun : public FreshProgramTest {};

TEST_F(HistoryOfARun, BringsBackEveryBoundaryAndABranchRunsAsAStraightRun) {
  std::map<uint32_t, uint64_t> first_again;
  std::map<uint32_t, uint64_t> branch;
  bool went_everywhere = true;
  const auto at_end = [&](HistoryHost& host) {
    hosts::RunHistory& history = host.history();
    for (const uint32_t f :
         {1u, 2u, 33u, 32u, 64u, 65u, 150u, 199u, 201u, 200u, 263u, 399u, 400u, 160u, 161u, 300u}) {
      went_everywhere = history.GoTo(f) && went_everywhere;
      first_again[f] = DumpDigest(f);
    }
    // Along the kept future at the host's pace, then back and a new branch.
    went_everywhere = history.GoTo(190) && went_everywhere;
    while (history.position() < 205) {
      went_everywhere = history.DeliverKept() && went_everywhere;
      RunFrame();
    }
    first_again[205] = DumpDigest(205);
    went_everywhere = history.GoTo(kBranch) && went_everywhere;
    host.LiveTo(kLast, BranchPlan);
    for (uint32_t f = kLast; f >= kBranch - 5; f -= 5) {
      went_everywhere = history.GoTo(f) && went_everywhere;
      branch[f] = DumpDigest(f);
    }
  };
  const auto all = [](uint32_t) { return true; };
  HistoryHost live(
      "1001", FirstPlan, [](HistoryHost& host) { return host.boundary() == kLast; }, Every32(), all,
      at_end);
  ASSERT_EQ(RunOn(live), 0);
  EXPECT_TRUE(went_everywhere);
  for (const auto& [f, digest] : first_again) {
    EXPECT_EQ(digest, live.digests().at(f)) << "back at boundary " << f;
  }

  ResetProgramState();
  HistoryHost straight(
      "1001", BranchPlan, [](HistoryHost& host) { return host.boundary() == kLast; }, Every32(),
      all, [](HistoryHost&) {});
  ASSERT_EQ(RunOn(straight), 0);
  ASSERT_EQ(branch.size(), 32u);
  for (const auto& [f, digest] : branch) {
    EXPECT_EQ(digest, straight.digests().at(f)) << "on the branch at boundary " << f;
  }
  EXPECT_NE(straight.digests().at(kLast), live.digests().at(kLast));
}

}  // namespace
}  // namespace tw::testing

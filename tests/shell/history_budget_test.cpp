// SPDX-License-Identifier: MIT
// The history's budget over a long run of 10001 particles in gas, the mode
// whose checkpoints differ most: the budget holds the first ten minutes at
// 70 frames a second whole, the history never takes more than its 64 MiB,
// and once it is full the oldest moment kept moves forward and is still
// brought back exactly. Minutes of frames: labelled slow.
#include <gtest/gtest.h>

#include <cstdint>

#include "history_host.h"
#include "platform/scan_codes.h"
#include "support/fresh_program.h"

namespace tw::testing {
namespace {

constexpr uint32_t kTenMinutes = 10 * 60 * 70;
constexpr uint32_t kGiveUp = 12 * kTenMinutes;
constexpr uint32_t kNotedEvery = 1000;

class HistoryBudget : public FreshProgramTest {};

TEST_F(HistoryBudget, ALongRunStaysWithinTheBudgetAndTheOldestMomentMovesForward) {
  const hosts::HistoryLimits limits;
  ASSERT_EQ(limits.budget_bytes, std::size_t{64} << 20);
  uint32_t oldest_after_ten_minutes = 0;
  uint32_t full_at = 0;
  bool within_budget = true;
  bool oldest_kept_moving_forward = true;
  uint32_t oldest_seen = 0;
  const auto done = [&](HistoryHost& host) {
    const hosts::RunHistory& history = host.history();
    within_budget = within_budget && history.reserved_bytes() <= limits.budget_bytes &&
                    history.log_bytes_used() <= history.log_capacity();
    oldest_kept_moving_forward = oldest_kept_moving_forward && history.oldest() >= oldest_seen;
    oldest_seen = history.oldest();
    if (host.boundary() == kTenMinutes + 1) oldest_after_ten_minutes = history.oldest();
    if (full_at == 0 && history.oldest() > 1) full_at = host.boundary();
    // Once full, long enough for the oldest to pass a noted boundary.
    return host.boundary() == kGiveUp ||
           (full_at > 0 && history.oldest() > kTenMinutes && host.boundary() > full_at + 2000);
  };
  uint32_t back_to = 0;
  uint64_t digest_back = 0;
  bool went = false;
  const auto at_end = [&](HistoryHost& host) {
    hosts::RunHistory& history = host.history();
    back_to = (history.oldest() + kNotedEvery - 1) / kNotedEvery * kNotedEvery;
    went = history.GoTo(back_to) && !history.GoTo(history.oldest() - 1);
    digest_back = DumpDigest(back_to);
  };
  const auto gas = [](uint32_t f) {
    BoundaryBytes bytes;
    if (f == 2) bytes.keys = {kScanG};
    if (f == 3) bytes.keys = {kScanG | 0x80};
    return bytes;
  };
  HistoryHost host(
      "10001", gas, done, limits, [](uint32_t f) { return f % kNotedEvery == 0; }, at_end);
  ASSERT_EQ(RunOn(host), 0);
  EXPECT_TRUE(within_budget);
  EXPECT_TRUE(oldest_kept_moving_forward);
  EXPECT_EQ(oldest_after_ten_minutes, 1u) << "ten minutes do not fit in the budget";
  ASSERT_GT(full_at, 0u) << "the budget never filled";
  EXPECT_GT(host.history().oldest(), kTenMinutes);
  ASSERT_TRUE(went);
  EXPECT_EQ(digest_back, host.digests().at(back_to)) << "back at boundary " << back_to;
  RecordProperty("full_at_boundary", static_cast<int>(full_at));
}

}  // namespace
}  // namespace tw::testing

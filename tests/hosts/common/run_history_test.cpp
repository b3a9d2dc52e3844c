// SPDX-License-Identifier: MIT
// The history on a small stand-in for the system: a block of state that each
// frame changes in a few places, steered by the bytes the handlers got, so
// any byte lost, doubled or misplaced shows in every later state.
#include "hosts/common/run_history.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/services.h"
#include "support/fresh_program.h"

namespace tw::hosts {
namespace {

struct FakeSystem {
  uint32_t frames = 0;
  uint64_t mix = 0;
  std::array<uint8_t, 8192> cells{};
  bool quiet = false;  // frames change only their count, as a run at rest, until a key
};
FakeSystem fake;
bool refuse_restore = false;

void KeyHandler(uint8_t byte) {
  fake.mix = fake.mix * 31 + byte + 1;
  fake.quiet = false;
}
void MouseHandler(uint8_t byte) {
  fake.mix = fake.mix * 131 + byte + 7;
}

bool FakeFrame() {
  ++fake.frames;
  for (int k = 0; k < 8 && !fake.quiet; ++k) {
    fake.mix = fake.mix * 6364136223846793005u + 1442695040888963407u;
    fake.cells[(fake.mix >> 33) % fake.cells.size()] ^= static_cast<uint8_t>((fake.mix >> 8) | 1u);
  }
  return true;
}

constexpr SystemCheckpoints kFake = {
    sizeof(FakeSystem),
    [](uint8_t* out) { std::memcpy(out, &fake, sizeof fake); },
    [](const uint8_t* in) {
      if (refuse_restore) return false;
      std::memcpy(&fake, in, sizeof fake);
      return true;
    },
    FakeFrame,
};

uint64_t Digest() {
  uint64_t digest = 1469598103934665603u;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&fake);
  for (std::size_t k = 0; k < sizeof fake; ++k) digest = (digest ^ bytes[k]) * 1099511628211u;
  return digest;
}

using Bytes = std::vector<uint8_t>;

// The bytes of boundary f on a branch: some boundaries have keys, some a
// mouse packet, most nothing.
Bytes KeysAt(uint32_t f, uint32_t branch) {
  if ((f + branch) % 7 != 0) return {};
  return {static_cast<uint8_t>(f), static_cast<uint8_t>(f >> 8 | 0x80)};
}
Bytes MouseAt(uint32_t f, uint32_t branch) {
  if ((f + 3 * branch) % 11 != 0) return {};
  return {0x40, static_cast<uint8_t>(f & 0x3F), static_cast<uint8_t>(branch)};
}

// Run with every few checkpoints kept whole, and with none.
class RunHistoryTest : public testing::FreshProgramTest,
                       public ::testing::WithParamInterface<std::size_t> {
 protected:
  void SetUp() override {
    FreshProgramTest::SetUp();
    fake = {};
    refuse_restore = false;
    platform::SetVector(platform::Irq::kKeyboard, KeyHandler);
    platform::SetVector(platform::Irq::kMouse, MouseHandler);
  }

  // Lives boundaries from..to-1 on a branch, noting the state at each.
  void Live(RunHistory& history, uint32_t from, uint32_t to, uint32_t branch = 0) {
    for (uint32_t f = from; f < to; ++f) {
      Note(f, branch);
      history.AtBoundary(f);
      const Bytes keys = KeysAt(f, branch);
      const Bytes mouse = MouseAt(f, branch);
      for (const uint8_t byte : keys) platform::RaiseInterrupt(platform::Irq::kKeyboard, byte);
      for (const uint8_t byte : mouse) platform::RaiseInterrupt(platform::Irq::kMouse, byte);
      history.Keep(keys, mouse);
      FakeFrame();
    }
    Note(to, branch);
  }

  void Note(uint32_t f, uint32_t branch) {
    std::vector<uint64_t>& digests = digests_[branch];
    if (digests.size() <= f) digests.resize(f + 1);
    digests[f] = Digest();
  }
  uint64_t DigestAt(uint32_t f, uint32_t branch = 0) const { return digests_[branch].at(f); }

  static HistoryLimits Small(uint32_t interval) {
    HistoryLimits limits;
    limits.whole_every = GetParam();
    limits.budget_bytes = std::size_t{4} << 20;
    limits.checkpoint_interval = interval;
    limits.quiet_interval = interval;
    limits.most_checkpoints = 1024;
    return limits;
  }

 private:
  std::array<std::vector<uint64_t>, 2> digests_;
};

// Any kept boundary, in any order, is the state the run had there: on a
// checkpoint, just after one, just before the next, the oldest and the newest.
TEST_P(RunHistoryTest, GoingToAnyKeptBoundaryGivesTheStateThere) {
  RunHistory history(kFake, Small(16));
  ASSERT_TRUE(history.enabled());
  Live(history, 1, 1001);
  EXPECT_EQ(history.oldest(), 1u);
  EXPECT_EQ(history.newest(), 1001u);
  for (const uint32_t f :
       {500u, 1u, 17u, 16u, 18u, 1000u, 999u, 32u, 33u, 31u, 1001u, 2u, 640u, 641u, 700u, 650u}) {
    ASSERT_TRUE(history.GoTo(f)) << f;
    EXPECT_EQ(history.position(), f);
    EXPECT_EQ(Digest(), DigestAt(f)) << "at boundary " << f;
  }
  EXPECT_FALSE(history.GoTo(0));
  EXPECT_FALSE(history.GoTo(1002));
  EXPECT_EQ(history.position(), 650u);
  // Scrubbing back and then forward, as a held key does, a few boundaries
  // a step.
  for (uint32_t f = 1001; f >= 13; f -= 13) {
    ASSERT_TRUE(history.GoTo(f));
    ASSERT_EQ(Digest(), DigestAt(f)) << "back at boundary " << f;
  }
  for (uint32_t f = 5; f <= 1001; f += 29) {
    ASSERT_TRUE(history.GoTo(f));
    ASSERT_EQ(Digest(), DigestAt(f)) << "forward at boundary " << f;
  }
}

// At rest a checkpoint differs from the one before by almost nothing and
// the frames cost almost nothing: checkpoints spread out, going back stays
// exact, and input (or a busier run) brings back the short interval.
TEST_P(RunHistoryTest, AQuietRunSpacesItsCheckpointsOutUntilInputComes) {
  HistoryLimits limits = Small(16);
  limits.quiet_interval = 256;
  RunHistory history(kFake, limits);
  fake.quiet = true;
  for (uint32_t f = 1; f <= 4000; ++f) {
    Note(f, 0);
    history.AtBoundary(f);
    history.Keep({}, {});
    FakeFrame();
  }
  Note(4001, 0);
  const std::size_t quiet = history.checkpoints();
  // 16, 32, 64, 128, then every 256 (the whole ones keep the interval).
  EXPECT_LE(quiet, 4000u / 256 + 8);
  EXPECT_GE(quiet, 4000u / 256);
  for (const uint32_t f : {1u, 17u, 100u, 1000u, 2500u, 3999u, 4001u, 3000u}) {
    ASSERT_TRUE(history.GoTo(f)) << f;
    EXPECT_EQ(Digest(), DigestAt(f)) << "at boundary " << f;
  }
  ASSERT_TRUE(history.GoTo(4001));  // live again from the newest
  Live(history, 4001, 4401);        // bytes every few boundaries: busy frames
  EXPECT_GE(history.checkpoints() - quiet, 400u / 16 - 1);
  for (const uint32_t f : {4001u, 4100u, 4400u, 2000u}) {
    ASSERT_TRUE(history.GoTo(f)) << f;
    EXPECT_EQ(Digest(), DigestAt(f)) << "at boundary " << f;
  }
}

// Forward along the kept future, at the host's pace: the kept bytes go in
// and the host runs the frame.
TEST_P(RunHistoryTest, DeliveringTheKeptBytesGoesForwardAlongTheSameFuture) {
  RunHistory history(kFake, Small(16));
  Live(history, 1, 201);
  ASSERT_TRUE(history.GoTo(90));
  for (uint32_t f = 90; f < 201; ++f) {
    ASSERT_TRUE(history.DeliverKept());
    FakeFrame();
    EXPECT_EQ(Digest(), DigestAt(f + 1)) << "after boundary " << f;
  }
  EXPECT_FALSE(history.DeliverKept());
  EXPECT_EQ(history.position(), 201u);
  // Handed to the host instead: the same bytes, for it to deliver.
  ASSERT_TRUE(history.GoTo(140));
  Bytes keys;
  Bytes mouse;
  ASSERT_TRUE(history.DeliverKept([&](std::span<const uint8_t> k, std::span<const uint8_t> m) {
    keys.assign(k.begin(), k.end());
    mouse.assign(m.begin(), m.end());
  }));
  EXPECT_EQ(keys, KeysAt(140, 0));
  EXPECT_EQ(mouse, MouseAt(140, 0));
  EXPECT_EQ(Digest(), DigestAt(140)) << "nothing was raised";
  for (const uint8_t byte : keys) platform::RaiseInterrupt(platform::Irq::kKeyboard, byte);
  for (const uint8_t byte : mouse) platform::RaiseInterrupt(platform::Irq::kMouse, byte);
  FakeFrame();
  EXPECT_EQ(Digest(), DigestAt(141));
  ASSERT_TRUE(history.GoTo(201));
  EXPECT_EQ(Digest(), DigestAt(201));
  // Live again at the newest boundary: the history goes on.
  Live(history, 201, 250);
  ASSERT_TRUE(history.GoTo(230));
  EXPECT_EQ(Digest(), DigestAt(230));
}

// Living an earlier boundary starts a new branch there: the old future is
// gone, the past before the branch is kept, and the new branch is held
// like the first.
TEST_P(RunHistoryTest, LivingAnEarlierBoundaryStartsABranch) {
  RunHistory history(kFake, Small(16));
  Live(history, 1, 601);
  ASSERT_TRUE(history.GoTo(333));
  Live(history, 333, 500, 1);
  EXPECT_EQ(history.newest(), 500u);
  EXPECT_FALSE(history.GoTo(501));
  for (const uint32_t f : {499u, 400u, 336u, 352u}) {
    ASSERT_TRUE(history.GoTo(f));
    EXPECT_EQ(Digest(), DigestAt(f, 1)) << "on the branch at " << f;
    EXPECT_NE(Digest(), DigestAt(f, 0)) << f;
  }
  for (const uint32_t f : {333u, 332u, 100u}) {
    ASSERT_TRUE(history.GoTo(f));
    EXPECT_EQ(Digest(), DigestAt(f)) << "before the branch at " << f;
  }
  // A branch dropped while being kept: back again and on from there.
  ASSERT_TRUE(history.GoTo(420));
  history.DropFuture();
  EXPECT_EQ(history.newest(), 420u);
  ASSERT_TRUE(history.GoTo(410));
  EXPECT_EQ(Digest(), DigestAt(410, 1));
}

// A long run in a small budget: the history never holds more than its
// budget, the oldest kept moment moves forward, and what is kept is right.
TEST_P(RunHistoryTest, ALongRunStaysInItsBudgetAndDropsTheOldestFirst) {
  HistoryLimits limits = Small(8);
  limits.budget_bytes = 256 * 1024;
  RunHistory history(kFake, limits);
  ASSERT_TRUE(history.enabled());
  EXPECT_LE(history.reserved_bytes(), limits.budget_bytes);
  uint32_t oldest = 1;
  uint32_t moves = 0;
  for (uint32_t from = 1; from < 20001; from += 1000) {
    Live(history, from, from + 1000);
    EXPECT_GE(history.oldest(), oldest);
    if (history.oldest() > oldest) ++moves;
    oldest = history.oldest();
    EXPECT_LE(history.log_bytes_used(), limits.budget_bytes);
  }
  EXPECT_GE(moves, 10u);
  EXPECT_GT(history.newest() - history.oldest(), 400u);  // yet it keeps a good stretch
  EXPECT_FALSE(history.GoTo(history.oldest() - 1));
  for (uint32_t f = history.oldest(); f <= history.newest(); f += 37) {
    ASSERT_TRUE(history.GoTo(f));
    ASSERT_EQ(Digest(), DigestAt(f)) << f;
  }
  // A branch from the middle of a log that has gone round many times.
  const uint32_t branch = history.oldest() + (history.newest() - history.oldest()) / 2;
  ASSERT_TRUE(history.GoTo(branch));
  Live(history, branch, branch + 3000, 1);
  for (uint32_t f = history.oldest(); f <= history.newest(); f += 41) {
    ASSERT_TRUE(history.GoTo(f));
    ASSERT_EQ(Digest(), DigestAt(f, f >= branch ? 1 : 0)) << f;
  }
}

// The index of checkpoints is full before the log: the oldest goes too.
TEST_P(RunHistoryTest, AFullIndexDropsTheOldestCheckpoint) {
  HistoryLimits limits = Small(4);
  limits.most_checkpoints = 10;
  RunHistory history(kFake, limits);
  Live(history, 1, 101);
  EXPECT_EQ(history.checkpoints(), 10u);
  EXPECT_EQ(history.oldest(), 61u);
  ASSERT_TRUE(history.GoTo(61));
  EXPECT_EQ(Digest(), DigestAt(61));
}

TEST_P(RunHistoryTest, ABoundaryOutOfStepStartsTheHistoryAgainThere) {
  RunHistory history(kFake, Small(16));
  Live(history, 1, 101);
  Live(history, 300, 340);
  EXPECT_EQ(history.oldest(), 300u);
  EXPECT_FALSE(history.GoTo(100));
  ASSERT_TRUE(history.GoTo(301));
  EXPECT_EQ(Digest(), DigestAt(301));
}

TEST_P(RunHistoryTest, ARefusedRestoreEmptiesTheHistory) {
  RunHistory history(kFake, Small(16));
  Live(history, 1, 101);
  refuse_restore = true;
  const uint64_t before = Digest();
  EXPECT_FALSE(history.GoTo(50));
  EXPECT_EQ(Digest(), before);
  EXPECT_TRUE(history.empty());
  refuse_restore = false;
  Live(history, 101, 121);  // it starts again at the next boundary
  EXPECT_EQ(history.oldest(), 101u);
}

// A budget that cannot hold the checkpoints the history keeps whole leaves
// it off: it keeps nothing and goes nowhere, and asks nothing of the system.
TEST_P(RunHistoryTest, ABudgetTooSmallLeavesTheHistoryOff) {
  HistoryLimits limits = Small(16);
  limits.budget_bytes = 3 * sizeof(FakeSystem);
  RunHistory history(kFake, limits);
  EXPECT_FALSE(history.enabled());
  Live(history, 1, 50);
  EXPECT_TRUE(history.empty());
  EXPECT_FALSE(history.GoTo(10));
  EXPECT_EQ(fake.frames, 49u);
}

INSTANTIATE_TEST_SUITE_P(Wholes, RunHistoryTest, ::testing::Values(0, 3, 16),
                         [](const ::testing::TestParamInfo<std::size_t>& every) {
                           return every.param == 0 ? std::string("NoneWhole")
                                                   : "WholeEvery" + std::to_string(every.param);
                         });

}  // namespace
}  // namespace tw::hosts

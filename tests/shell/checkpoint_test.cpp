// SPDX-License-Identifier: MIT
// Checkpoints of the whole system, taken and restored at a boundary from
// inside a real run, as a host's history does: the run goes on from a
// restored boundary exactly as it went on the first time, given the same
// bytes; given other bytes, exactly as the runner replays a recording of
// them from the start.
#include "shell/checkpoint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/scan_codes.h"
#include "platform/services.h"
#include "shell/main_loop.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "shell/state_dump.h"
#include "support/fresh_program.h"
#include "support/replay_runner.h"

namespace tw::testing {
namespace {

using Bytes = std::map<uint32_t, std::vector<uint8_t>>;

struct Input {
  Bytes keys;
  Bytes mouse;

  // Pressed at one boundary, released at the next.
  Input& Tap(uint32_t boundary, uint8_t code) {
    keys[boundary].push_back(code);
    keys[boundary + 1].push_back(static_cast<uint8_t>(code | 0x80));
    return *this;
  }
  // A serial-mouse packet: a move with the left button held.
  Input& Drag(uint32_t boundary, int dx, int dy) {
    const auto x = static_cast<uint8_t>(dx);
    const auto y = static_cast<uint8_t>(dy);
    std::vector<uint8_t>& bytes = mouse[boundary];
    bytes.push_back(static_cast<uint8_t>(0x40 | 0x20 | (y >> 6 & 3) << 2 | (x >> 6 & 3)));
    bytes.push_back(static_cast<uint8_t>(x & 0x3F));
    bytes.push_back(static_cast<uint8_t>(y & 0x3F));
    return *this;
  }
};

struct RunCase {
  const char* name;
  const char* count;
  Input first;  // every boundary of the first run
  Input other;  // from A on, after the second restore
  uint32_t a;   // the checkpoint's boundary
  uint32_t b;   // the last boundary compared
  bool palette_file = false;
};

std::vector<uint8_t> PaletteFile() {
  std::vector<uint8_t> bytes(768);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 % 64);
  return bytes;
}

const std::vector<uint8_t>* BytesAt(const Bytes& bytes, uint32_t boundary) {
  const auto found = bytes.find(boundary);
  return found == bytes.end() ? nullptr : &found->second;
}

// The bytes of the run the other input makes: the first run's before A.
const std::vector<uint8_t>* Keys(const RunCase& run, bool other, uint32_t boundary) {
  return BytesAt(other && boundary >= run.a ? run.other.keys : run.first.keys, boundary);
}
const std::vector<uint8_t>* Mouse(const RunCase& run, bool other, uint32_t boundary) {
  return BytesAt(other && boundary >= run.a ? run.other.mouse : run.first.mouse, boundary);
}

// Runs to B, taking a checkpoint at A and dumps from A on; at B it goes back
// to A and runs to B again with the same bytes, then goes back once more and
// runs to B with the other bytes.
class RewindingHost final : public platform::Host {
 public:
  enum Pass { kFirst, kSame, kOther, kPasses };

  explicit RewindingHost(const RunCase& run) : run_(run) {}

  int ReadLine(std::string& line) override {
    line = lines_read_++ == 0 ? run_.count : "";
    return 0;
  }

  void FrameBoundary() override {
    ++boundary_;
    if (pass_ == kFirst && boundary_ == run_.a) {
      checkpoint_.resize(CheckpointBytes());
      SaveCheckpoint(checkpoint_.data());
    }
    if (boundary_ >= run_.a) dumps_[pass_].push_back(EncodeStateDump(boundary_));
    if (boundary_ == run_.b && pass_ != kOther) {
      if (!RestoreCheckpoint(checkpoint_.data())) refused_ = true;
      pass_ = static_cast<Pass>(pass_ + 1);
      boundary_ = run_.a;
      dumps_[pass_].push_back(EncodeStateDump(boundary_));
    } else if (boundary_ == run_.b) {
      platform::RaiseInterrupt(platform::Irq::kKeyboard, kScanEsc);
      return;
    }
    const bool other = pass_ == kOther;
    if (const auto* keys = Keys(run_, other, boundary_)) {
      for (const uint8_t byte : *keys) platform::RaiseInterrupt(platform::Irq::kKeyboard, byte);
    }
    if (const auto* mouse = Mouse(run_, other, boundary_)) {
      for (const uint8_t byte : *mouse) platform::RaiseInterrupt(platform::Irq::kMouse, byte);
    }
  }

  const std::vector<std::vector<uint8_t>>& dumps(Pass pass) const { return dumps_[pass]; }
  bool refused() const { return refused_; }

 private:
  const RunCase& run_;
  Pass pass_ = kFirst;
  uint32_t boundary_ = 0;
  int lines_read_ = 0;
  std::vector<uint8_t> checkpoint_;
  std::vector<std::vector<uint8_t>> dumps_[kPasses];
  bool refused_ = false;
};

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (const uint8_t byte : bytes) {
    static const char* const kDigits = "0123456789ABCDEF";
    text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

// The runner's script of the run with the other bytes, dumping A to B.
std::string OtherRunScript(const RunCase& run) {
  std::string script = "type " + std::string(run.count) + "\n";
  for (uint32_t f = 1; f <= run.b; ++f) {
    const std::string at = "at " + std::to_string(f);
    if (f >= run.a) script += at + " dump " + std::to_string(f) + ".bin\n";
    if (f == run.b) break;
    if (const auto* keys = Keys(run, true, f)) script += at + " key" + Hex(*keys) + "\n";
    if (const auto* mouse = Mouse(run, true, f)) script += at + " mouse" + Hex(*mouse) + "\n";
  }
  return script;
}

// The first boundary whose dumps differ, or 0.
uint32_t FirstDifference(const std::vector<std::vector<uint8_t>>& a,
                         const std::vector<std::vector<uint8_t>>& b, uint32_t first) {
  for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
    if (a[k] != b[k]) return first + static_cast<uint32_t>(k);
  }
  return 0;
}

RunCase Case(const char* name, const char* count, uint32_t a, uint32_t b, Input first,
             Input other) {
  return {name, count, std::move(first), std::move(other), a, b};
}

std::vector<RunCase> Cases() {
  std::vector<RunCase> cases;
  cases.push_back(Case("Pour", "1001", 30, 40,
                       Input().Drag(32, 6, 0).Drag(33, 6, 2).Drag(34, -3, 4).Drag(35, 0, 0),
                       Input().Tap(31, kScanEnter).Drag(33, -70, 70)));
  cases.push_back(Case("Gas", "1001", 40, 50, Input().Tap(5, kScanG), Input().Tap(42, kScanG)));
  cases.push_back(Case("Drift", "1001", 40, 50,
                       Input().Tap(5, kScanG).Tap(6, kScanD).Tap(44, kScanSlash),
                       Input().Tap(41, kScanKeypadStar).Tap(43, kScanKeypadStar)));
  cases.push_back(Case("Boil", "1001", 40, 50, Input().Tap(5, kScanB), Input().Tap(41, kScanB)));
  cases.push_back(Case("Fire", "1001", 40, 50, Input().Tap(5, kScanF).Tap(7, kScanEnter),
                       Input().Tap(41, kScanH)));
  cases.push_back(Case("FireWithoutGravity", "1001", 40, 50, Input().Tap(5, kScanF).Tap(7, kScanG),
                       Input().Tap(41, kScanF)));
  cases.push_back(Case("FireColours", "1001", 40, 50, Input().Tap(5, kScanF).Tap(8, kScanA),
                       Input().Tap(41, kScanA).Tap(44, kScan1)));
  cases.push_back(Case("SmoothedView", "1001", 40, 50, Input().Tap(5, kScanO),
                       Input().Tap(43, kScanO).Tap(46, kScanO)));
  cases.push_back(Case("SmoothedViewAtRest", "1001", 700, 710, Input().Tap(5, kScanO),
                       Input().Tap(702, kScanC)));
  cases.push_back(
      Case("Reset", "1001", 40, 50, Input().Tap(44, kScanEnter), Input().Tap(46, kScanKeypadPlus)));
  cases.push_back(Case("SingleStep", "1001", 40, 50, Input().Tap(5, kScanP).Tap(39, kScanN),
                       Input().Tap(41, kScanN).Tap(45, kScanP)));
  cases.push_back(Case("LineTool", "1001", 40, 50,
                       Input().Drag(36, 20, 10).Tap(38, kScanLeftShift).Tap(39, kScanL),
                       Input().Drag(40, 30, -20).Tap(43, kScanL)));
  RunCase palette = Case("PaletteFile", "1001", 40, 50, Input().Tap(44, kScan1),
                         Input().Tap(41, kScan1).Tap(42, kScanA));
  palette.palette_file = true;
  cases.push_back(palette);
  cases.push_back(Case("Pour10001", "10001", 60, 70, Input().Drag(62, 10, 10),
                       Input().Tap(61, kScanKeypadMinus).Drag(64, -10, 5)));
  cases.push_back(Case("AtRest10001", "10001", 4000, 4010, Input().Drag(4003, 5, 0),
                       Input().Tap(4001, kScanEnter)));
  return cases;
}

void PrintTo(const RunCase& run, std::ostream* out) {
  *out << run.name;
}

class Checkpoints : public FreshProgramTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(Checkpoints, RestoredRunGoesOnAsTheFirstOrAsAStraightRunOfOtherBytes) {
  const RunCase& run = GetParam();
  if (run.palette_file) platform::ProvideFiles({{"aa.col", PaletteFile()}});
  RewindingHost host(run);
  platform::SetActiveHost(&host);
  const int status = RunProgram({});
  platform::SetActiveHost(nullptr);
  platform::ProvideFiles({});
  ASSERT_EQ(status, 0);
  ASSERT_FALSE(host.refused());

  using Pass = RewindingHost::Pass;
  const std::size_t compared = run.b - run.a + 1;
  ASSERT_EQ(host.dumps(Pass::kFirst).size(), compared);
  ASSERT_EQ(host.dumps(Pass::kSame).size(), compared);
  ASSERT_EQ(host.dumps(Pass::kOther).size(), compared);
  const std::vector<uint8_t>& at_a = host.dumps(Pass::kFirst).front();
  EXPECT_EQ(Dump(std::string(at_a.begin(), at_a.end())).value("particle_count"),
            std::stoi(run.count));
  EXPECT_EQ(FirstDifference(host.dumps(Pass::kFirst), host.dumps(Pass::kSame), run.a), 0u)
      << "the run with the same bytes after the restore differs from the first there";
  // The other bytes change the run: the comparison below is not of two
  // copies of the first run.
  EXPECT_NE(host.dumps(Pass::kFirst).back(), host.dumps(Pass::kOther).back());

  ReplayDir dir;
  if (run.palette_file) {
    const std::vector<uint8_t> palette = PaletteFile();
    dir.WriteFile("aa.col", std::string(palette.begin(), palette.end()));
  }
  const ReplayResult replay = dir.Run(OtherRunScript(run));
  ASSERT_EQ(replay.status, 0) << replay.err;
  std::vector<std::vector<uint8_t>> straight;
  for (uint32_t f = run.a; f <= run.b; ++f) {
    const std::string bytes = dir.ReadFile(std::to_string(f) + ".bin");
    straight.emplace_back(bytes.begin(), bytes.end());
  }
  EXPECT_EQ(FirstDifference(straight, host.dumps(Pass::kOther), run.a), 0u)
      << "the run with other bytes after the restore differs from the runner's straight run";
}

INSTANTIATE_TEST_SUITE_P(Runs, Checkpoints, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RunCase>& param) {
                           return std::string(param.param.name);
                         });

// A host that takes one checkpoint at a boundary, runs on and restores it a
// few boundaries later, then takes another at once.
class SaveRestoreSaveHost final : public platform::Host {
 public:
  int ReadLine(std::string& line) override {
    line = "1001";
    return 0;
  }
  void FrameBoundary() override {
    ++boundary_;
    if (boundary_ == 3) platform::RaiseInterrupt(platform::Irq::kKeyboard, kScanG);
    if (boundary_ == 20) {
      first.resize(CheckpointBytes());
      SaveCheckpoint(first.data());
    }
    if (boundary_ == 25) {
      restored = RestoreCheckpoint(first.data());
      again.resize(CheckpointBytes());
      SaveCheckpoint(again.data());
      platform::RaiseInterrupt(platform::Irq::kKeyboard, kScanEsc);
    }
  }

  std::vector<uint8_t> first;
  std::vector<uint8_t> again;
  bool restored = false;

 private:
  uint32_t boundary_ = 0;
};

class CheckpointParts : public FreshProgramTest {};

// Whatever a checkpoint reads it also writes back: saved again right after
// its restore, it is the same bytes.
TEST_F(CheckpointParts, RestoreBringsBackEverySavedByte) {
  SaveRestoreSaveHost host;
  platform::SetActiveHost(&host);
  ASSERT_EQ(RunProgram({}), 0);
  platform::SetActiveHost(nullptr);
  ASSERT_TRUE(host.restored);
  ASSERT_EQ(host.first.size(), CheckpointBytes());
  EXPECT_TRUE(host.first == host.again);
}

// What a reset puts back and a checkpoint leaves out is a short list, each
// for its reason: a part added to the table is saved unless it is named here.
TEST_F(CheckpointParts, OnlyTheNamedPartsAreLeftOutOfACheckpoint) {
  std::set<std::string> fixed;
  std::set<std::string> rebuilt;
  std::size_t saved_bytes = 0;
  for (const StatePart& part : ProgramStateParts()) {
    ASSERT_NE(part.reset, nullptr) << part.name;
    switch (part.in_checkpoint) {
      case StatePart::InCheckpoint::kSaved:
        EXPECT_GT(part.bytes, 0u) << part.name;
        EXPECT_NE(part.save, nullptr) << part.name;
        EXPECT_NE(part.restore, nullptr) << part.name;
        saved_bytes += part.bytes;
        break;
      case StatePart::InCheckpoint::kRebuilt:
        EXPECT_EQ(part.bytes, 0u) << part.name;
        EXPECT_NE(part.restore, nullptr) << part.name;
        rebuilt.insert(part.name);
        break;
      case StatePart::InCheckpoint::kFixedDuringRun:
        EXPECT_EQ(part.bytes, 0u) << part.name;
        fixed.insert(part.name);
        break;
    }
  }
  EXPECT_EQ(fixed, (std::set<std::string>{"startup_names", "stop hooks", "active host"}));
  EXPECT_EQ(rebuilt, (std::set<std::string>{"the particle pass's resting set",
                                            "the smoothed view's marks and last render",
                                            "the writers' marks"}));
  EXPECT_LT(saved_bytes, CheckpointBytes());
  EXPECT_GT(saved_bytes + 64, CheckpointBytes());  // a header, not a second copy
}

// Bytes that are not a checkpoint of this run are refused and change nothing.
TEST_F(CheckpointParts, ForeignBytesAreRefused) {
  std::vector<uint8_t> zeros(CheckpointBytes(), 0);
  EXPECT_FALSE(RestoreCheckpoint(zeros.data()));  // outside a run: no screens

  SaveRestoreSaveHost host;
  platform::SetActiveHost(&host);
  ASSERT_EQ(RunProgram({}), 0);
  platform::SetActiveHost(nullptr);
  // The run is over and its screens are gone: its own checkpoint is foreign now.
  const std::vector<uint8_t> before = EncodeStateDump(1);
  EXPECT_FALSE(RestoreCheckpoint(host.first.data()));
  EXPECT_TRUE(EncodeStateDump(1) == before);
}

}  // namespace
}  // namespace tw::testing

// SPDX-License-Identifier: MIT
// A headless run, as the runner makes it, of a script made long from a small
// input (script_expansion.h): up to 2^13 copies of a line or a few, such as
// thousands of `gif` lines whose captures are all open at once. The run is
// cut short after its last action or picture, at most at its 32nd boundary
// (what it holds by then is decided), with at most 2^14 pictures over all
// its captures and a few hundred particles; its pictures go to a scratch
// folder, emptied after each run. Every run ends with the program's status or a refusal to write an
// output (one line); any other exception, or memory beyond libFuzzer's -rss_limit_mb, is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "entry/program_wiring.h"
#include "fuzz_support.h"
#include "hosts/common/quit_key.h"
#include "hosts/scripted/replay_script.h"
#include "hosts/scripted/scripted_host.h"
#include "platform/host.h"
#include "script_expansion.h"
#include "shell/program_state.h"
#include "sim/particle_store.h"

namespace {

using tw::fuzz::Expect;
using tw::hosts::ReplayScript;
using tw::hosts::ScriptAction;

// Each capture encodes a whole first picture: 2^13 of them stay well within
// the time an input may take under the sanitizers.
constexpr tw::fuzz::ExpansionLimits kLimits{13, std::size_t{1} << 20};
constexpr uint32_t kLastBoundary = 32;
// Pictures a run takes over all its captures: past this each capture takes
// fewer (at least its first, when it opens and holds its memory), so that
// 2^13 captures of 20 pictures stay within an input's time.
constexpr uint64_t kMostPictures = uint64_t{1} << 14;
constexpr int kMostParticlesAsked = 301;

std::string outputs;
// The boundary after the script's last action or capture picture, at most
// kLastBoundary: frames after it would add nothing the target looks at.
uint32_t last_boundary = kLastBoundary;

// The scripted host, ending the run once it has passed its last boundary.
class ShortRunHost final : public tw::platform::Host {
 public:
  explicit ShortRunHost(tw::hosts::ScriptedHost& scripted) : scripted_(scripted) {}
  int ReadLine(std::string& line) override { return scripted_.ReadLine(line); }
  void FrameBoundary() override {
    scripted_.FrameBoundary();
    if (++boundaries_ >= last_boundary) tw::hosts::RaiseQuitKey();
  }

 private:
  tw::hosts::ScriptedHost& scripted_;
  uint32_t boundaries_ = 0;
};

// The pictures each capture takes before the run ends.
uint64_t PicturesTaken(const ScriptAction& gif) {
  if (gif.boundary > kLastBoundary || gif.step == 0) return 0;
  return std::min<uint64_t>(gif.pictures, (kLastBoundary - gif.boundary) / gif.step + 1);
}

void LimitPictures(ReplayScript& script) {
  uint64_t pictures = 0;
  uint64_t gifs = 0;
  for (const ScriptAction& action : script.actions) {
    if (action.kind != ScriptAction::Kind::kGif) continue;
    pictures += PicturesTaken(action);
    ++gifs;
  }
  if (pictures <= kMostPictures) return;
  const auto each = static_cast<uint16_t>(std::max<uint64_t>(kMostPictures / gifs, 1));
  for (ScriptAction& action : script.actions) {
    if (action.kind == ScriptAction::Kind::kGif) action.pictures = std::min(action.pictures, each);
  }
}

// No background (the run reads none), a few particles, and outputs that are
// names in the scratch folder's outputs.
bool MakeRunnable(ReplayScript& script) {
  if (script.argument) return false;
  const std::string count_line = script.typed_lines.empty() ? "" : script.typed_lines.front();
  if (tw::ParticleCountFromLine(count_line) > kMostParticlesAsked) return false;
  uint64_t last_needed = 0;
  for (ScriptAction& action : script.actions) {
    uint64_t needed = action.boundary;
    if (action.kind == ScriptAction::Kind::kGif && action.pictures > 0)
      needed += uint64_t{action.pictures - 1u} * action.step;
    last_needed = std::max(last_needed, needed);
    if (action.kind == ScriptAction::Kind::kKey || action.kind == ScriptAction::Kind::kMouse)
      continue;
    if (action.path.find('/') != std::string::npos) return false;
    action.path = outputs + "/" + action.path;
  }
  last_boundary = static_cast<uint32_t>(std::min<uint64_t>(last_needed + 1, kLastBoundary));
  LimitPictures(script);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  tw::fuzz::SilenceStandardOutput();
  outputs = tw::fuzz::ScratchFolder() + "/outputs";
  std::filesystem::create_directory(outputs);
  return 0;
}

extern "C" std::size_t LLVMFuzzerMutate(uint8_t* data, std::size_t size, std::size_t max_size);

extern "C" std::size_t LLVMFuzzerCustomMutator(uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int entropy) {
  return tw::fuzz::MutateExpansion(data, size, max_size, entropy, kLimits, LLVMFuzzerMutate);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto parsed = tw::hosts::ParseReplayScript(tw::fuzz::ExpandScript(data, size, kLimits));
  auto* script = std::get_if<ReplayScript>(&parsed);
  if (script == nullptr || !MakeRunnable(*script)) return -1;  // not worth keeping
  tw::ResetProgramState();
  {
    // Dumps are not written: the whole-run target checks them.
    tw::hosts::ScriptedHost scripted(std::move(*script),
                                     [](const std::string&, uint32_t) { return 0; });
    ShortRunHost host(scripted);
    try {
      tw::entry::RunOnHost(host, {});
      scripted.FinishCaptures();
    } catch (const tw::hosts::ReplayOutputError& refused) {
      const std::string why = refused.what();
      Expect(!why.empty() && why.find('\n') == std::string::npos,
             "a refused output without one line: " + why);
    }
  }
  tw::ResetProgramState();
  std::error_code ignored;
  std::filesystem::remove_all(outputs, ignored);
  std::filesystem::create_directory(outputs, ignored);
  return 0;
}

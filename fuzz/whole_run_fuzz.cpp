// SPDX-License-Identifier: MIT
// A whole headless run from a fuzzed replay script, in process, with the
// scripted host behind a host that checks the run's invariants at every frame
// boundary. Runs are kept short (at most 32 boundaries, a few hundred
// particles) so that one execution is fast; a background named by the script
// is one of a few the target offers, most of them from memory. Every run must
// give back what it took: leak checking stays on.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz_support.h"
#include "gfx/screen.h"
#include "hosts/scripted/replay_script.h"
#include "hosts/scripted/scripted_host.h"
#include "input/cursor.h"
#include "input/keyboard.h"
#include "platform/host.h"
#include "platform/scan_codes.h"
#include "platform/services.h"
#include "run_invariants.h"
#include "runtime/run_settings.h"
#include "script_mutator.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "shell/state_dump.h"
#include "sim/particle_store.h"

namespace {

using tw::fuzz::Expect;
using tw::hosts::ReplayScript;
using tw::hosts::ScriptAction;

constexpr uint32_t kLastBoundary = 32;
constexpr int16_t kMostParticlesAsked = 301;
constexpr int kMostAdditions = 3;  // keypad + make codes, 100 particles each

// How many inputs came, how many of them ran the program, and how many of
// those reached its loop: written at exit, since many inputs are no runnable
// script. In fork mode this process may be a worker or the parent (which runs
// none): the file WriteCounts writes lets tools/fuzz.sh add the workers' up.
unsigned long long inputs = 0;
unsigned long long programs_run = 0;
unsigned long long loops_reached = 0;

void ReportRuns() {
  std::fprintf(stderr,
               "whole_run: %llu inputs ran the program %llu times, %llu of them into its loop\n",
               inputs, programs_run, loops_reached);
  tw::fuzz::WriteCounts("whole_run", std::to_string(inputs) + " " + std::to_string(programs_run) +
                                         " " + std::to_string(loops_reached));
}

// Make codes whose last byte was their break code, as the keyboard handler saw them.
std::array<bool, 128> released{};
tw::platform::InterruptHandler keyboard_handler = nullptr;

void NoteAndDeliverKey(uint8_t byte) {
  if (byte < tw::kScanBreakBit) released[byte] = false;
  if (byte > tw::kScanBreakBit) released[byte - tw::kScanBreakBit] = true;
  keyboard_handler(byte);
}

void CheckRunState() {
  tw::tools::RunSnapshot snapshot;
  snapshot.particle_count = tw::particles.particle_count;
  snapshot.cursor_x = tw::cursor.cursor_x;
  snapshot.cursor_y = tw::cursor.cursor_y;
  snapshot.drift_period = tw::settings.drift_period;
  snapshot.particle_x = tw::particles.particle_x;
  snapshot.particle_y = tw::particles.particle_y;
  snapshot.key_down = tw::keyboard.key_down;
  snapshot.released = released;
  const std::string broken = tw::tools::BrokenInvariant(snapshot);
  Expect(broken.empty(), broken);
}

void CheckInvariants() {
  CheckRunState();
  Expect(tw::screens.graphics_active && tw::screens.scene_buffer != nullptr &&
             tw::screens.image_buffer != nullptr,
         "a frame without graphics or screens");
}

// Checks the state left by the frame before, then lets the script's bytes
// through a handler that notes them.
class CheckingHost final : public tw::platform::Host {
 public:
  explicit CheckingHost(ReplayScript script) : scripted_(std::move(script), EncodeDump) {}

  int ReadLine(std::string& line) override { return scripted_.ReadLine(line); }
  void FrameBoundary() override {
    CheckInvariants();
    keyboard_handler = tw::platform::GetVector(tw::platform::Irq::kKeyboard);
    Expect(keyboard_handler != nullptr, "a frame without the keyboard handler");
    tw::platform::SetVector(tw::platform::Irq::kKeyboard, NoteAndDeliverKey);
    scripted_.FrameBoundary();
    tw::platform::SetVector(tw::platform::Irq::kKeyboard, keyboard_handler);
    ++boundaries_;
  }
  int boundaries() const { return boundaries_; }

 private:
  // Dumps are made, and checked for their size, but never written; into a
  // kept buffer, as fresh memory for each was a share of a short run's time.
  static int EncodeDump(const std::string& /*path*/, uint32_t boundary) {
    static std::vector<uint8_t> kept;
    tw::EncodeStateDumpInto(boundary, kept);
    Expect(kept.size() == tw::kStateDumpBytes, "a dump of the wrong size");
    return 0;
  }

  tw::hosts::ScriptedHost scripted_;
  int boundaries_ = 0;
};

// Only names without folders, which are then looked up in the scratch
// folder, so a run reads nothing else.
bool ArgumentStaysInScratch(const std::optional<std::string>& argument) {
  return !argument || *argument == "/?" || argument->find('/') == std::string::npos;
}

// The backgrounds runs read, served from memory as a script's own files are:
// read from the disk, their one-byte reads of the palette took a sixth of
// the time. The one that stops the set-up stays a file, so that path stays
// covered.
std::map<std::string, std::vector<uint8_t>> in_memory;

bool Carries(const ReplayScript& script, const std::string& name) {
  return std::any_of(script.files.begin(), script.files.end(),
                     [&](const tw::platform::ProvidedFile& file) { return file.name == name; });
}

std::vector<std::string> ArgumentsFor(ReplayScript& script) {
  const std::optional<std::string>& argument = script.argument;
  if (!argument) return {};
  if (*argument == "/?") return {*argument};
  if (const auto found = in_memory.find(*argument); found != in_memory.end()) {
    if (!Carries(script, *argument)) script.files.push_back({*argument, found->second});
    return {*argument};
  }
  return tw::platform::HandOverArguments({tw::fuzz::ScratchFolder() + "/" + *argument});
}

int Additions(const ReplayScript& script) {
  int additions = 0;
  for (const ScriptAction& action : script.actions) {
    if (action.kind != ScriptAction::Kind::kKey) continue;
    additions +=
        static_cast<int>(std::count(action.bytes.begin(), action.bytes.end(), tw::kScanKeypadPlus));
  }
  return additions;
}

// Short runs only; pictures would be files, so they are left out.
std::optional<ReplayScript> RunnableScript(std::string_view text) {
  auto parsed = tw::hosts::ParseReplayScript(text);
  auto* script = std::get_if<ReplayScript>(&parsed);
  if (script == nullptr || !ArgumentStaysInScratch(script->argument)) return std::nullopt;
  if (!script->actions.empty() && script->actions.back().boundary > kLastBoundary)
    return std::nullopt;
  const std::string count_line = script->typed_lines.empty() ? "" : script->typed_lines.front();
  if (tw::ParticleCountFromLine(count_line) > kMostParticlesAsked) return std::nullopt;
  if (Additions(*script) > kMostAdditions) return std::nullopt;
  std::erase_if(script->actions, [](const ScriptAction& a) {
    return a.kind == ScriptAction::Kind::kPng || a.kind == ScriptAction::Kind::kGif;
  });
  return std::move(*script);
}

struct Vectors {
  tw::platform::InterruptHandler keyboard = tw::platform::GetVector(tw::platform::Irq::kKeyboard);
  tw::platform::InterruptHandler mouse = tw::platform::GetVector(tw::platform::Irq::kMouse);
};

void CheckGivenBack(const Vectors& before) {
  Expect(tw::screens.scene_buffer == nullptr && tw::screens.image_buffer == nullptr,
         "the run ended holding a screen");
  Expect(!tw::screens.graphics_active, "the run ended in graphics mode");
  const Vectors after;
  Expect(after.keyboard == before.keyboard && after.mouse == before.mouse,
         "the run ended with a handler of its own installed");
}

std::vector<uint8_t> WriteBackground(const char* name, std::size_t size, uint8_t wall_every) {
  std::vector<uint8_t> bytes(size, 0);
  for (std::size_t i = 800; i < size; ++i) {
    if (i % wall_every == 0) bytes[i] = static_cast<uint8_t>(i);
  }
  tw::fuzz::WriteScratchFile(name, bytes.data(), bytes.size());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  tw::fuzz::SilenceStandardOutput();
  std::atexit(ReportRuns);
  in_memory["scene.raw"] = WriteBackground("scene.raw", 800 + 64000, 7);         // walls everywhere
  in_memory["half.raw"] = WriteBackground("half.raw", 800 + 100 * 320 + 17, 3);  // ends in row 100
  WriteBackground("short.raw", 100, 1);  // stops the set-up with error 100
  return 0;
}

extern "C" std::size_t LLVMFuzzerMutate(uint8_t* data, std::size_t size, std::size_t max_size);

extern "C" std::size_t LLVMFuzzerCustomMutator(uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int entropy) {
  return tw::fuzz::MutateReplayScript(data, size, max_size, entropy, kLastBoundary,
                                      LLVMFuzzerMutate);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  ++inputs;
  std::optional<ReplayScript> script =
      RunnableScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!script) return -1;  // not worth keeping as a starting input
  const std::vector<std::string> args = ArgumentsFor(*script);
  tw::ResetProgramState();
  released.fill(false);
  CheckingHost host(std::move(*script));
  const Vectors before;
  tw::platform::SetActiveHost(&host);
  const int status = tw::RunProgram(args);
  tw::platform::SetActiveHost(nullptr);
  ++programs_run;
  if (host.boundaries() > 0) ++loops_reached;
  Expect(host.boundaries() <= static_cast<int>(kLastBoundary), "the run outlived its script");
  if (host.boundaries() > 0) CheckRunState();  // as the last frame left it
  Expect(status == 0 || host.boundaries() == 0,
         "a run that reached its loop ended with " + std::to_string(status));
  CheckGivenBack(before);
  tw::ResetProgramState();
  return 0;
}

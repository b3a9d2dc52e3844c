// SPDX-License-Identifier: MIT
#include "shell/program_state.h"

#include <array>
#include <cstring>
#include <type_traits>

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/cursor.h"
#include "input/keyboard.h"
#include "input/serial_mouse.h"
#include "platform/host.h"
#include "platform/machine_state.h"
#include "platform/services.h"
#include "runtime/run_settings.h"
#include "runtime/runtime_error.h"
#include "shell/main_loop.h"
#include "shell/startup_names.h"
#include "sim/change_marks.h"
#include "sim/liquid_pass.h"
#include "sim/particle_pass.h"
#include "sim/particle_store.h"
#include "sim/smooth_view.h"
#include "sim/step_state.h"

namespace tw {

namespace {

using InCheckpoint = StatePart::InCheckpoint;

// A module's state struct, saved as its bytes: the checkpoint lives only as
// long as the process, so the pointers in it (screens, handlers) stay valid.
template <auto& kState>
constexpr StatePart SavedStruct(const char* name) {
  using State = std::remove_reference_t<decltype(kState)>;
  static_assert(std::is_trivially_copyable_v<State>);
  return {name,
          InCheckpoint::kSaved,
          [] { kState = {}; },
          sizeof(State),
          [](uint8_t* out) { std::memcpy(out, &kState, sizeof(State)); },
          [](const uint8_t* in) { std::memcpy(&kState, in, sizeof(State)); }};
}

// The two off-screen screens' pixels. The run owns the blocks and gives them
// back itself; a reset only forgets them, with the screens' pointers.
void SaveOffScreen(uint8_t* out) {
  for (const Screen* screen : {screens.image_buffer, screens.scene_buffer}) {
    if (screen != nullptr) {
      std::memcpy(out, screen->data(), kScreenBytes);
    } else {
      std::memset(out, 0, kScreenBytes);
    }
    out += kScreenBytes;
  }
}

void RestoreOffScreen(const uint8_t* in) {
  for (Screen* screen : {screens.image_buffer, screens.scene_buffer}) {
    if (screen != nullptr) std::memcpy(screen->data(), in, kScreenBytes);
    in += kScreenBytes;
  }
}

void Nothing() {}

const std::array kParts = {
    SavedStruct<particles>("particles"),
    SavedStruct<motion>("motion"),
    SavedStruct<settings>("settings"),
    SavedStruct<palette_state>("palette_state"),
    SavedStruct<keyboard>("keyboard"),
    SavedStruct<mouse>("mouse"),
    SavedStruct<cursor>("cursor"),
    SavedStruct<screens>("screens"),
    StatePart{"off-screen screens", InCheckpoint::kSaved, Nothing, 2 * std::size_t{kScreenBytes},
              SaveOffScreen, RestoreOffScreen},
    SavedStruct<loop_state>("loop_state"),
    StatePart{"startup_names", InCheckpoint::kFixedDuringRun, [] { startup_names = {}; }},
    StatePart{"the particle pass's resting set", InCheckpoint::kRebuilt, ForgetEarlierPasses, 0,
              nullptr, [](const uint8_t*) { ForgetRestingParticles(); }},
    StatePart{"the smoothed view's marks and last render", InCheckpoint::kRebuilt,
              ForgetEarlierRenders, 0, nullptr, [](const uint8_t*) { ForgetEarlierRenders(); }},
    StatePart{"stop hooks", InCheckpoint::kFixedDuringRun, ClearStopHooks},
    StatePart{"video memory and palette registers", InCheckpoint::kSaved,
              platform::ResetVideoMemory, platform::kVideoStateBytes, platform::SaveVideoState,
              platform::RestoreVideoState},
    StatePart{"interrupts", InCheckpoint::kSaved, platform::ResetInterrupts,
              platform::kInterruptStateBytes, platform::SaveInterruptState,
              platform::RestoreInterruptState},
    StatePart{"active host", InCheckpoint::kFixedDuringRun,
              [] { platform::SetActiveHost(nullptr); }},
    // Last, so that a restore marks everything once the rows above have put
    // their bytes back without marking them.
    StatePart{"the writers' marks", InCheckpoint::kRebuilt, ResetWriterMarks, 0, nullptr,
              [](const uint8_t*) { MarkEverythingChanged(); }},
};

}  // namespace

std::span<const StatePart> ProgramStateParts() {
  return kParts;
}

void ResetProgramState() {
  for (const StatePart& part : kParts) part.reset();
}

}  // namespace tw

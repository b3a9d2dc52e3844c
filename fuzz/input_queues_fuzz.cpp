// SPDX-License-Identifier: MIT
// The hosts' key byte queue and pointer packets on any sequence of key and
// pointer events and frame boundaries, handed over to the system's own
// keyboard and serial-mouse handlers. Whatever the events and however full
// the queues get, once the queues are empty: every key the host holds is
// down in the system and every other key is up (no release is lost, no key
// stays down); the buttons are the pointer's and the cursor is under it.
// Each boundary hands over at most one make code, as its last byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "event_bytes.h"
#include "fuzz_support.h"
#include "gfx/screen.h"
#include "hosts/common/key_byte_queue.h"
#include "hosts/common/pointer_packets.h"
#include "input/cursor.h"
#include "input/keyboard.h"
#include "input/serial_mouse.h"
#include "platform/scan_codes.h"
#include "shell/program_state.h"

namespace {

using tw::fuzz::Input;
using tw::fuzz::KeyFrom;

using tw::fuzz::Broken;
using tw::fuzz::Expect;
using tw::hosts::KeyByteQueue;
using tw::hosts::MouseButtons;
using tw::hosts::PcKey;
using tw::hosts::PointerQueue;

// Far more than the window gives in one frame; the recorder keeps 1024.
constexpr std::size_t kMostBytesPerBoundary = 1024;

// What the host side holds, kept by this target from the events it gave,
// and what the bytes handed over have told the system.
struct Model {
  std::array<std::array<bool, 128>, 2> held{};       // by prefix, make code
  std::array<std::array<bool, 128>, 2> in_system{};  // as the bytes handed over say
  bool pointer_moved = false;
  tw::hosts::PicturePixel pointer;
  MouseButtons buttons;
};

Model model;
bool injected = false;
KeyByteQueue* keys = nullptr;
PointerQueue* pointer = nullptr;

void KeyBoundary() {
  std::size_t bytes = 0;
  bool extended = false;
  bool ended = false;
  keys->HandOver([&](uint8_t byte) {
    Expect(!ended, "a byte after the boundary's make code");
    ++bytes;
    tw::KeyboardIsr(byte);
    if (byte == tw::kScanExtendedPrefix) {
      Expect(!extended, "two prefixes in a row");
      extended = true;
      return;
    }
    const bool make = byte < tw::kScanBreakBit;
    model.in_system[extended][byte & 0x7F] = make;
    extended = false;
    ended = make;
  });
  Expect(!extended, "a prefix without its code");
  if (bytes > kMostBytesPerBoundary) Broken("a boundary of " + std::to_string(bytes) + " bytes");
}

void PointerBoundary() {
  std::size_t bytes = 0;
  pointer->HandOver(tw::cursor.cursor_x, tw::cursor.cursor_y, [&](uint8_t byte) {
    Expect((bytes % 3 == 0) == ((byte & 0x40) != 0), "a packet out of step");
    ++bytes;
    tw::MouseIsr(byte);
  });
  Expect(bytes % 3 == 0, "a packet cut short");
}

// A repeat may be dropped, a press never: the queue always finds room for
// a key that goes down.
void Press(PcKey key, bool repeat) {
  keys->Press(key, repeat);
  model.held[key.extended][key.make] = true;
}

void Release(PcKey key) {
  keys->Release(key);
  model.held[key.extended][key.make] = false;
}

void Step(Input& input) {
  const uint8_t op = input.Next();
  switch (op % 12) {
    case 0:
      Press(KeyFrom(input.Next()), false);
      break;
    case 1:
      Press(KeyFrom(input.Next()), true);
      break;
    case 2:
      Release(KeyFrom(input.Next()));
      break;
    case 3:
      keys->ReleaseAll();
      for (auto& table : model.held) table.fill(false);
      break;
    case 4:  // the window closed: once, as the hosts do
      if (!injected) keys->Inject(tw::kScanEsc);
      injected = true;
      break;
    case 5:
      KeyBoundary();
      break;
    case 6: {  // a burst of taps, up to half as many again as fill the queue
      const PcKey key = KeyFrom(input.Next());
      const int taps = 8 * (input.Next() % 96 + 1);
      for (int i = 0; i < taps; ++i) {
        Press(key, false);
        Release(key);
      }
      break;
    }
    case 7: {
      const int x = (input.Next() | ((input.Next() & 1) << 8)) % tw::kScreenWidth;
      const int y = input.Next() % tw::kScreenHeight;
      model.pointer = {x, y};
      model.pointer_moved = true;
      pointer->MoveTo(model.pointer);
      break;
    }
    case 8: {
      const uint8_t bits = input.Next();
      model.buttons = {(bits & 1) != 0, (bits & 2) != 0};
      pointer->SetButtons(model.buttons);
      break;
    }
    case 9:
      PointerBoundary();
      break;
    case 10: {  // many clicks in one frame
      const int clicks = input.Next() + 1;
      for (int i = 0; i < clicks; ++i) {
        pointer->SetButtons({true, false});
        pointer->SetButtons(model.buttons);
      }
      break;
    }
    default:
      KeyBoundary();
      PointerBoundary();
      break;
  }
}

void CheckDrained() {
  for (std::size_t prefix = 0; prefix < 2; ++prefix) {
    for (std::size_t make = 1; make < 128; ++make) {
      // The injected Esc is a make code no key holds; it ends the run.
      if (injected && make == std::size_t{tw::kScanEsc}) continue;
      const bool held = model.held[prefix][make];
      if (model.in_system[prefix][make] != held) {
        Broken("key " + std::to_string(make) + (prefix ? " (E0)" : "") +
               (held ? " is held but up in the system" : " is up but down in the system"));
      }
      // The system tells the two keys of a code apart no more than the
      // original keyboard did; a code neither of them holds is up.
      if (!model.held[0][make] && !model.held[1][make]) {
        if (tw::keyboard.key_down[make] != 0)
          Broken("key_down[" + std::to_string(make) + "] stays set after its release");
      }
    }
  }
  Expect(tw::cursor.draw_pressed == model.buttons.left &&
             tw::cursor.erase_pressed == model.buttons.right,
         "the system's buttons are not the pointer's");
  if (model.pointer_moved) {
    Expect(tw::cursor.cursor_x == model.pointer.x && tw::cursor.cursor_y == model.pointer.y,
           "the cursor is not under the pointer");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  tw::ResetProgramState();
  tw::screens.graphics_active = true;  // the handlers clamp the cursor as in a run
  tw::mouse.mouse_moves_cursor = true;
  tw::cursor.cursor_x = 150;
  tw::cursor.cursor_y = 100;
  model = Model{};
  injected = false;
  KeyByteQueue key_queue;
  PointerQueue pointer_queue;
  keys = &key_queue;
  pointer = &pointer_queue;

  Input input(data, size);
  while (!input.done()) Step(input);
  // Every boundary from here on hands something over until both are empty.
  for (int boundary = 0; !key_queue.empty() || !pointer_queue.empty(); ++boundary) {
    Expect(boundary < 100000, "the queues never empty");
    KeyBoundary();
    PointerBoundary();
  }
  CheckDrained();
  tw::ResetProgramState();
  return 0;
}

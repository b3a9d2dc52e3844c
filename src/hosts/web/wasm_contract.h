// SPDX-License-Identifier: MIT
// What the page and the program built for it agree on: every function the
// page calls, the numbers both sides read by position, and who owns which
// bytes. web/wasm_contract.js is the page's one copy of it, the only page
// file that names these functions or touches the program's memory;
// tests/hosts/web/wasm_contract_test.cpp checks that the two agree.
//
// Bytes the page passes in are the page's, lent for the length of the call
// (the page allocates them, copies them in and frees them once the call has
// returned). Bytes a function returns are the program's and stay where the
// pointer shows only until the next call of the same function; the page
// copies them out at once. A size written through a pointer is 0 when there
// are none. The calls come between frames, never while the program runs;
// those of the host do nothing (or return nothing) before main has made it.
//
// The other way, the host calls the page's own functions (Module.page in
// web/page.js) from src/hosts/web/web_host.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/mode_flags.h"

namespace tw::hosts::contract {

// The slots tw_web_system_flags fills are the rows of platform/mode_flags.h,
// in their order, and the page names them by the rows' names; a switch is 0
// or 1.
inline constexpr int kFlagSlotCount = static_cast<int>(kModeFlagCount);

// What tw_web_key says of a key: none of the program's, one of the system's
// (it has a set-1 code), or one of the host's own (F5, F6 and F7, the speed;
// F8 and F9, back and forward in time), which the system never sees.
enum class KeyResult : int { kUnknown = 0, kSystem = 1, kHost = 2 };

// tw_web_pointer's event.
enum class PointerEvent : int { kMove = 0, kPress = 1, kRelease = 2 };

// The slots tw_web_import_picture fills: the scene file's size, the wall
// colours, how many of them the median cut merged, and the free space's
// colour (three six-bit components).
enum ImportReportSlot : int {
  kImportFileBytes,
  kImportWallColours,
  kImportMerged,
  kImportFreeRed,
  kImportFreeGreen,
  kImportFreeBlue,
  kImportReportSlotCount
};

// How much of a file the page opens the program reads at most: a background
// image file's header and 200 rows, a palette file's 256 colours. The page
// copies no more of a file than that into the program's folder.
inline constexpr std::size_t kBackgroundBytesRead = 64800;
inline constexpr std::size_t kPaletteBytesRead = 768;

}  // namespace tw::hosts::contract

extern "C" {

// Keys and the pointer (src/hosts/web/web_host.cpp). code: the key's
// KeyboardEvent.code; returns a KeyResult. button: MouseEvent.button.
int tw_web_key(const char* code, int down, int repeat);
void tw_web_pointer(int event, int x, int y, int button);
void tw_web_focus_lost();
// The speed buttons: -1 one rung slower, 1 faster; the pacer's rate in
// frames a second (0 unpaced, -1 before the host is made).
void tw_web_step_speed(int direction);
int tw_web_speed();
// Time travel: the Back button held (down 1) or let go (0), or Forward
// pressed (back 0), as F8 and F9; the timeline's slider asks for a boundary
// (held within the kept ones), shown from the next boundary on.
void tw_web_travel(int back, int down);
void tw_web_go_to(uint32_t boundary);
// A recording played: from the moment shown on, the page plays (a new
// branch there, the rest of the recording dropped); nothing otherwise.
void tw_web_take_over();
// A console line typed; the run ended as Esc ends it, the next one started
// with this argument (null: none).
void tw_web_typed_line(const char* line);
void tw_web_restart(const char* argument);

// What the page saves: the scene as a background image file (empty outside
// a run), the picture as the window shows it (red, green, blue a pixel).
const uint8_t* tw_web_save_scene(std::size_t* size);
const uint8_t* tw_web_screenshot(int square, int* width, int* height);
// A picture of RGBA pixels made into a background image file; report gets
// kImportReportSlotCount numbers (a file size of 0: it cannot be made into
// one). The report in words, or why not, comes from tw_web_import_report.
const uint8_t* tw_web_import_picture(const uint8_t* rgba, int width, int height, uint32_t* report);
const char* tw_web_import_report();

// Record GIF (src/hosts/web/page_capture_exports.cpp): tw_web_gif_add
// returns 1 while the capture goes on, 0 once it has reached its limit.
void tw_web_gif_start();
int tw_web_gif_add(uint32_t boundary);
const uint8_t* tw_web_gif_finish(std::size_t* size);

// The system's flags for the command bar (src/entry/web_system_flags.cpp):
// kFlagSlotCount slots.
void tw_web_system_flags(int32_t* slots);

// Recordings (src/apps/trickleworks_web.cpp). A recording opened is read in pieces, so
// that the page stays responsive: begin, then its bytes in order, each piece
// ending at a line end but the last (last != 0). Each returns an empty
// string, or why the script cannot be played, naming its line as the runner
// does; after the last piece is read the next run plays it, starting at once
// (read before main, as a run's link is, the first run plays it).
void tw_web_recording_begin();
const char* tw_web_recording_read(const char* text, std::size_t size, int last);
// The run so far as a replay script; saved during the run's frames, it ends
// at the boundary the page shows (an `at` line without bytes there).
const uint8_t* tw_web_save_recording(std::size_t* size);

}  // extern "C"

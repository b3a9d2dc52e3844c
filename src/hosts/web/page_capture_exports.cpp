// SPDX-License-Identifier: MIT
// What the page calls for "Record GIF" (web/page_capture.js): start, one
// picture per picture the page is shown, and the file at the end.
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hosts/web/page_capture.h"
#include "hosts/web/wasm_contract.h"
#include "platform/services.h"

namespace {

tw::hosts::PageCapture capture;
std::vector<uint8_t> finished;  // lent to the page until the next capture ends

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tw_web_gif_start() {
  capture.Start();
}

// The page's pace: frames a second, 0 unpaced (web_host.cpp).
int tw_web_speed();

// 1 while the capture goes on, 0 once it has reached its limit.
EMSCRIPTEN_KEEPALIVE int tw_web_gif_add(uint32_t boundary) {
  return capture.Add(boundary, {tw::platform::FrameBuffer(), tw::platform::kFrameBufferBytes},
                     {tw::platform::PaletteRegisters(), tw::platform::kPaletteRegisterBytes},
                     tw_web_speed(), std::chrono::steady_clock::now())
             ? 1
             : 0;
}

EMSCRIPTEN_KEEPALIVE const uint8_t* tw_web_gif_finish(std::size_t* size) {
  finished = capture.Finish(std::chrono::steady_clock::now());
  *size = finished.size();
  return finished.data();
}

}  // extern "C"

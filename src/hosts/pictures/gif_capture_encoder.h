// SPDX-License-Identifier: MIT
// F10's encoder: the window's captures as animated GIFs, every picture pixel
// shown as 2 x 2 (640 x 400), through the same writer as the runner's `gif`
// lines and the page's captures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "hosts/pictures/animated_capture.h"
#include "hosts/pictures/gif_writer.h"
#include "platform/picture_size.h"

namespace tw::hosts {

class GifCaptureEncoder final : public CaptureEncoder {
 public:
  void AddPicture(std::span<const uint8_t> pixels, std::span<const uint8_t> registers,
                  uint16_t delay) override {
    writer_.AddPicture(pixels, registers, delay);
  }
  std::size_t size() const override { return writer_.size(); }
  std::vector<uint8_t> Finish() override { return writer_.Finish(); }

 private:
  GifWriter writer_{kScreenWidth, kScreenHeight, 2};
};

inline CaptureEncoderMaker GifCaptures() {
  return [] { return std::make_unique<GifCaptureEncoder>(); };
}

}  // namespace tw::hosts

// SPDX-License-Identifier: MIT
#include "shell/state_dump.h"

#include <array>

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/cursor.h"
#include "input/keyboard.h"
#include "input/serial_mouse.h"
#include "platform/output_files.h"
#include "platform/services.h"
#include "runtime/run_settings.h"
#include "sim/fire_motion.h"
#include "sim/motion.h"
#include "sim/particle_store.h"

namespace tw {

namespace {

class DumpWriter {
 public:
  explicit DumpWriter(std::vector<uint8_t>& out) : out_(out) {}

  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), bytes, bytes + size);
  }
  void Unsigned32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      out_.push_back(static_cast<uint8_t>(value >> shift));
  }
  void Signed32(int32_t value) { Unsigned32(static_cast<uint32_t>(value)); }
  // A screen that does not exist (yet, or any more) dumps as zeros.
  void ScreenOrZeros(const Screen* screen) {
    if (screen != nullptr) {
      Bytes(screen->data(), screen->size());
    } else {
      out_.insert(out_.end(), kScreenBytes, 0);
    }
  }

 private:
  std::vector<uint8_t>& out_;
};

// Gathered first and written at once: a byte at a time, the writer's checks
// took most of a dump's time.
template <typename Array>
void ParticleWords(DumpWriter& writer, const Array& values) {
  constexpr auto kCount = static_cast<std::size_t>(kParticleCapacity);
  std::array<uint8_t, 2 * kCount> words;
  for (std::size_t i = 1; i <= kCount; ++i) {
    const auto bits = static_cast<uint16_t>(values[i]);
    words[2 * i - 2] = static_cast<uint8_t>(bits);
    words[2 * i - 1] = static_cast<uint8_t>(bits >> 8);
  }
  writer.Bytes(words.data(), words.size());
}

void WriteScalars(DumpWriter& w) {
  const int32_t values[] = {
      particles.particle_count,
      settings.running,
      settings.gravity,
      settings.boil_mode,
      settings.fire_mode,
      settings.drift_mode,
      settings.drift_period,
      settings.smooth_view,
      settings.color_on_hit,
      settings.mark_first_hundred,
      palette_state.glow_enabled,
      palette_state.glow_rising,
      palette_state.glow_level,
      motion.sway_left,
      motion.gas_rise,
      settings.sound_on,
      cursor.cursor_x,
      cursor.cursor_y,
      cursor.prev_cursor_x,
      cursor.prev_cursor_y,
      cursor.under_cursor,
      cursor.draw_pressed,
      cursor.erase_pressed,
      cursor.line_start_x,
      cursor.line_start_y,
      keyboard.last_scan,
      mouse.mouse_moves_cursor,
      mouse.mouse_byte_index,
      screens.graphics_active,
  };
  for (const int32_t value : values) w.Signed32(value);
}

}  // namespace

std::vector<uint8_t> EncodeStateDump(uint32_t boundary) {
  std::vector<uint8_t> out;
  out.reserve(kStateDumpBytes);
  DumpWriter w(out);
  w.Bytes("TWDUMP1\n", 8);
  w.Unsigned32(boundary);
  w.ScreenOrZeros(screens.scene_buffer);
  w.ScreenOrZeros(screens.display);
  w.ScreenOrZeros(screens.image_buffer);
  w.Bytes(platform::PaletteRegisters(), platform::kPaletteRegisterBytes);
  w.Bytes(palette_state.palette.data(), palette_state.palette.size());
  ParticleWords(w, particles.particle_x);
  ParticleWords(w, particles.particle_y);
  w.Bytes(particles.particle_heat.data() + 1, kParticleCapacity);
  w.Bytes(keyboard.key_down.data(), keyboard.key_down.size());
  WriteScalars(w);
  return out;
}

int WriteStateDump(const std::string& path, uint32_t boundary) {
  return platform::WriteWholeFile(path, EncodeStateDump(boundary));
}

}  // namespace tw

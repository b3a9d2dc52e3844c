// SPDX-License-Identifier: MIT
#include "shell/state_dump.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <string_view>
#include <tuple>

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/cursor.h"
#include "input/keyboard.h"
#include "input/serial_mouse.h"
#include "platform/output_files.h"
#include "platform/services.h"
#include "platform/unsanitized_bytes.h"
#include "shell/mode_flag_values.h"
#include "shell/state_dump_layout.h"
#include "sim/fire_motion.h"
#include "sim/motion.h"
#include "sim/particle_store.h"

namespace tw {

namespace {

constexpr auto kScreenSize = static_cast<std::size_t>(kScreenBytes);
// Counts particles, not array elements: the state arrays also have an element 0, which the dump
// and the digest skip.
constexpr auto kParticles = static_cast<std::size_t>(kParticleCapacity);

// Puts each field at its offset in the layout's table, in a dump made whole
// at its size first, so nothing here decides where a field goes.
class DumpWriter {
 public:
  // Keeps a reference, so the vector must outlive the writer. It must also have its full size
  // already, because no method here makes it grow.
  explicit DumpWriter(std::vector<uint8_t>& out) : out_(out) {}

  // The field alone decides how many bytes are read, so data must point to at least field.size
  // bytes.
  void Bytes(const dump::Field& field, const void* data) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::copy(bytes, bytes + field.size, out_.begin() + Position(field.offset));
  }
  void Unsigned32(const dump::Field& field, uint32_t value) {
    // Shifting fixes the byte order whatever the machine's own: 0x01020304 is stored as 04 03 02
    // 01.
    for (std::size_t i = 0; i < 4; ++i)
      out_[field.offset + i] = static_cast<uint8_t>(value >> (8 * i));
  }
  // Particles 1..kParticleCapacity, two bytes each, low byte first: where
  // the machine keeps them so, as they are.
  template <typename Array>
  void ParticleWords(const dump::Field& field, const Array& values) {
    // Both ways below count on two-byte elements: the direct copy takes them as they lie in
    // memory, and the loop narrows each to 16 bits.
    static_assert(sizeof values[0] == 2);
    if constexpr (std::endian::native == std::endian::little) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(values.data() + 1);
      std::copy(bytes, bytes + 2 * kParticles, out_.begin() + Position(field.offset));
      return;
    }
    for (std::size_t i = 1; i <= kParticles; ++i) {
      const auto bits = static_cast<uint16_t>(values[i]);
      // Particle 3 with the value 300 (0x012C) puts 0x2C at byte 4 of the field and 0x01 at byte
      // 5.
      out_[field.offset + 2 * (i - 1)] = static_cast<uint8_t>(bits);
      out_[field.offset + 2 * (i - 1) + 1] = static_cast<uint8_t>(bits >> 8);
    }
  }
  // A screen that does not exist (yet, or any more) dumps as zeros.
  void ScreenOrZeros(const dump::Field& field, const Screen* screen) {
    if (screen != nullptr) {
      Bytes(field, screen->data());
    } else {
      // The zeros have to be written out, since a reused buffer still holds the pixels of an
      // earlier dump here.
      std::fill_n(out_.begin() + Position(field.offset), field.size, uint8_t{0});
    }
  }

 private:
  static std::ptrdiff_t Position(std::size_t offset) { return static_cast<std::ptrdiff_t>(offset); }

  std::vector<uint8_t>& out_;
};

// These checks tie the layout's sizes to the real state. Bytes trusts the field's size, so a field
// larger than its source would read past the end of it.
static_assert(dump::kSceneBuffer.size == kScreenSize && dump::kDisplay.size == kScreenSize &&
              dump::kImageBuffer.size == kScreenSize);
static_assert(dump::kPaletteRegisters.size == platform::kPaletteRegisterBytes);
static_assert(dump::kPalette.size == std::tuple_size_v<decltype(PaletteState::palette)>);
// Element 0 is left out of these sizes: each particle takes two bytes for x, two for y and one for
// heat.
static_assert(dump::kParticleX.size == 2 * kParticles && dump::kParticleY.size == 2 * kParticles &&
              dump::kParticleHeat.size == kParticles);
static_assert(dump::kKeyDown.size == std::tuple_size_v<decltype(KeyboardState::key_down)>);

// Each value by its name in the layout's list; a name not in it does not
// compile. The mode flags are read where every reader outside the system
// reads them.
struct NamedValue {
  dump::Field field;
  int32_t value;
};

// The array's length comes from the layout's name list, so a row too many does not compile, while
// a row too few leaves a default entry at the end. The order of the rows does not affect the dump,
// where each value goes to its field's offset, but it does affect StateDigest, which takes the
// values in this order.
std::array<NamedValue, dump::kValueNames.size()> Values() {
  return {{
      {dump::ValueNamed("particle_count"), particles.particle_count},
      {dump::ValueNamed("running"), ModeFlagValue(ModeFlag::kRunning)},
      {dump::ValueNamed("gravity"), ModeFlagValue(ModeFlag::kGravity)},
      {dump::ValueNamed("boil_mode"), ModeFlagValue(ModeFlag::kBoil)},
      {dump::ValueNamed("fire_mode"), ModeFlagValue(ModeFlag::kFire)},
      {dump::ValueNamed("drift_mode"), ModeFlagValue(ModeFlag::kDrift)},
      {dump::ValueNamed("drift_period"), ModeFlagValue(ModeFlag::kDriftPeriod)},
      {dump::ValueNamed("smooth_view"), ModeFlagValue(ModeFlag::kSmoothed)},
      {dump::ValueNamed("color_on_hit"), ModeFlagValue(ModeFlag::kBlockedColours)},
      {dump::ValueNamed("mark_first_hundred"), ModeFlagValue(ModeFlag::kMarking)},
      {dump::ValueNamed("glow_enabled"), ModeFlagValue(ModeFlag::kGlow)},
      {dump::ValueNamed("glow_rising"), palette_state.glow_rising},
      {dump::ValueNamed("glow_level"), palette_state.glow_level},
      {dump::ValueNamed("sway_left"), motion.sway_left},
      {dump::ValueNamed("gas_rise"), motion.gas_rise},
      {dump::ValueNamed("sound_on"), ModeFlagValue(ModeFlag::kSpeaker)},
      {dump::ValueNamed("cursor_x"), cursor.cursor_x},
      {dump::ValueNamed("cursor_y"), cursor.cursor_y},
      {dump::ValueNamed("prev_cursor_x"), cursor.prev_cursor_x},
      {dump::ValueNamed("prev_cursor_y"), cursor.prev_cursor_y},
      {dump::ValueNamed("under_cursor"), cursor.under_cursor},
      {dump::ValueNamed("draw_pressed"), cursor.draw_pressed},
      {dump::ValueNamed("erase_pressed"), cursor.erase_pressed},
      {dump::ValueNamed("line_start_x"), cursor.line_start_x},
      {dump::ValueNamed("line_start_y"), cursor.line_start_y},
      {dump::ValueNamed("last_scan"), keyboard.last_scan},
      {dump::ValueNamed("mouse_moves_cursor"), mouse.mouse_moves_cursor},
      {dump::ValueNamed("mouse_byte_index"), mouse.mouse_byte_index},
      {dump::ValueNamed("graphics_active"), screens.graphics_active},
  }};
}

void WriteValues(DumpWriter& w) {
  // The cast keeps the bits of a negative value: -1 is dumped as four bytes of 0xFF, and a reader
  // gets it back by treating the field as signed.
  for (const NamedValue& v : Values()) w.Unsigned32(v.field, static_cast<uint32_t>(v.value));
}

// Takes the digest so far and returns it extended by the new bytes, so calls are chained and their
// order is part of the result.
uint64_t DigestOf(uint64_t digest, const void* data, std::size_t size) {
  return UnsanitizedDigest(digest, static_cast<const uint8_t*>(data), size);
}

// A screen that does not exist digests as its absence.
uint64_t DigestOfScreen(uint64_t digest, const Screen* screen) {
  // Four letters without the closing zero. A missing screen therefore feeds different input from
  // an all-zero one, although the two look the same in a dump.
  if (screen == nullptr) return DigestOf(digest, "none", 4);
  return DigestOf(digest, screen->data(), kScreenSize);
}

}  // namespace

std::vector<uint8_t> EncodeStateDump(uint32_t boundary) {
  std::vector<uint8_t> out;
  EncodeStateDumpInto(boundary, out);
  return out;
}

// A caller that dumps often can pass the same vector each time; after the first call it already
// has the right size and needs no new allocation.
void EncodeStateDumpInto(uint32_t boundary, std::vector<uint8_t>& out) {
  // Every byte is written below: a kept buffer is not cleared first.
  out.resize(kStateDumpBytes);
  DumpWriter w(out);
  w.Bytes(dump::kHeader, dump::kHeaderBytes.data());
  w.Unsigned32(dump::kBoundary, boundary);
  w.ScreenOrZeros(dump::kSceneBuffer, screens.scene_buffer);
  w.ScreenOrZeros(dump::kDisplay, screens.display);
  w.ScreenOrZeros(dump::kImageBuffer, screens.image_buffer);
  w.Bytes(dump::kPaletteRegisters, platform::PaletteRegisters());
  w.Bytes(dump::kPalette, palette_state.palette.data());
  w.ParticleWords(dump::kParticleX, particles.particle_x);
  w.ParticleWords(dump::kParticleY, particles.particle_y);
  // Heat is one byte per particle, so it needs no byte ordering and is copied directly, starting
  // at particle 1.
  w.Bytes(dump::kParticleHeat, particles.particle_heat.data() + 1);
  w.Bytes(dump::kKeyDown, keyboard.key_down.data());
  WriteValues(w);
}

// Reads the live state without building a dump. The boundary number goes in first, so the same
// state at two boundaries is digested from different input. Numbers go in with the machine's own
// byte order, so digests are comparable only between machines that share it.
uint64_t StateDigest(uint32_t boundary) {
  uint64_t digest = DigestOf(0, &boundary, sizeof boundary);
  digest = DigestOfScreen(digest, screens.scene_buffer);
  digest = DigestOfScreen(digest, screens.display);
  digest = DigestOfScreen(digest, screens.image_buffer);
  digest = DigestOf(digest, platform::PaletteRegisters(), dump::kPaletteRegisters.size);
  digest = DigestOf(digest, palette_state.palette.data(), dump::kPalette.size);
  // Covers the full capacity and not just particle_count, as the dump does, so what is left in
  // slots beyond the live particles counts too.
  digest = DigestOf(digest, particles.particle_x.data() + 1, 2 * kParticles);
  digest = DigestOf(digest, particles.particle_y.data() + 1, 2 * kParticles);
  digest = DigestOf(digest, particles.particle_heat.data() + 1, kParticles);
  digest = DigestOf(digest, keyboard.key_down.data(), dump::kKeyDown.size);
  std::array<int32_t, dump::kValueNames.size()> values{};
  const auto named = Values();
  // Only the values are gathered, without their fields, so moving a field in the layout leaves the
  // digest's input as it was.
  std::transform(named.begin(), named.end(), values.begin(),
                 [](const NamedValue& v) { return v.value; });
  return DigestOf(digest, values.data(), sizeof values);
}

int WriteStateDump(const std::string& path, uint32_t boundary) {
  // Passes on the result of the file write, so the caller decides what a failure means.
  return platform::WriteWholeFile(path, EncodeStateDump(boundary));
}

}  // namespace tw

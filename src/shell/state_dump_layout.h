// SPDX-License-Identifier: MIT
// The state dump's layout, the one table of it: the writer puts every field
// at its offset here, and the tests, trickleworks-dump-check and the table
// in docs/replay-format.md (held to it by a test) read it from here.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tw::dump {

struct Field {
  std::string_view name;
  std::size_t offset;
  std::size_t size;  // bytes
};

// The blocks, in order: each begins where the one before it ends.
inline constexpr Field kHeader{"header", 0, 8};
inline constexpr Field kBoundary{"boundary", 8, 4};
inline constexpr Field kSceneBuffer{"scene_buffer", 12, 64000};
inline constexpr Field kDisplay{"display", 64012, 64000};
inline constexpr Field kImageBuffer{"image_buffer", 128012, 64000};
inline constexpr Field kPaletteRegisters{"palette_registers", 192012, 768};
inline constexpr Field kPalette{"palette", 192780, 768};
inline constexpr Field kParticleX{"particle_x", 193548, 20002};  // particles 1..10001
inline constexpr Field kParticleY{"particle_y", 213550, 20002};
inline constexpr Field kParticleHeat{"particle_heat", 233552, 10001};
inline constexpr Field kKeyDown{"key_down", 243553, 256};
inline constexpr Field kValues{"values", 243809, 116};  // kValueNames, 4 bytes each

inline constexpr std::array kBlocks{kHeader,      kBoundary,         kSceneBuffer, kDisplay,
                                    kImageBuffer, kPaletteRegisters, kPalette,     kParticleX,
                                    kParticleY,   kParticleHeat,     kKeyDown,     kValues};

inline constexpr std::string_view kHeaderBytes{"TWDUMP1\n", 8};

// The signed 32-bit values at the end, in their order.
inline constexpr std::array<std::string_view, 29> kValueNames = {
    "particle_count",     "running",        "gravity",
    "boil_mode",          "fire_mode",      "drift_mode",
    "drift_period",       "smooth_view",    "color_on_hit",
    "mark_first_hundred", "glow_enabled",   "glow_rising",
    "glow_level",         "sway_left",      "gas_rise",
    "sound_on",           "cursor_x",       "cursor_y",
    "prev_cursor_x",      "prev_cursor_y",  "under_cursor",
    "draw_pressed",       "erase_pressed",  "line_start_x",
    "line_start_y",       "last_scan",      "mouse_moves_cursor",
    "mouse_byte_index",   "graphics_active"};

inline constexpr std::size_t kValueBytes = 4;
inline constexpr std::size_t kDumpBytes = kValues.offset + kValues.size;

constexpr std::optional<std::size_t> ValueIndex(std::string_view name) {
  for (std::size_t i = 0; i < kValueNames.size(); ++i) {
    if (kValueNames[i] == name) return i;
  }
  return std::nullopt;
}

constexpr Field ValueField(std::size_t index) {
  return {kValueNames[index], kValues.offset + kValueBytes * index, kValueBytes};
}

// A value named in code: a name not in the list does not compile.
consteval Field ValueNamed(std::string_view name) {
  return ValueField(ValueIndex(name).value());
}

// A block or one of the values, by its name.
constexpr std::optional<Field> FieldNamed(std::string_view name) {
  for (const Field& block : kBlocks) {
    if (block.name == name) return block;
  }
  if (const std::optional<std::size_t> index = ValueIndex(name)) return ValueField(*index);
  return std::nullopt;
}

// The block, or within the values the value, that holds the byte at
// `offset` (below kDumpBytes).
constexpr Field FieldAt(std::size_t offset) {
  if (offset >= kValues.offset) return ValueField((offset - kValues.offset) / kValueBytes);
  for (const Field& block : kBlocks) {
    if (offset < block.offset + block.size) return block;
  }
  return kValues;
}

constexpr bool Contiguous() {
  std::size_t end = 0;
  for (const Field& block : kBlocks) {
    if (block.offset != end) return false;
    end += block.size;
  }
  return end == kDumpBytes;
}

static_assert(Contiguous(), "each block of the dump begins where the one before it ends");
static_assert(FieldAt(kDisplay.offset).name == "display" &&
              FieldAt(kDisplay.offset - 1).name == "scene_buffer" &&
              FieldAt(kDumpBytes - 1).name == kValueNames.back());
static_assert(kValues.size == kValueBytes * kValueNames.size());
static_assert(kHeader.size == kHeaderBytes.size());
static_assert(kDumpBytes == 243925, "the dump's size is part of its format");

}  // namespace tw::dump

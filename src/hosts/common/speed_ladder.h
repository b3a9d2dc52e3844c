// SPDX-License-Identifier: MIT
// The speeds a host steps through with its slower and faster keys, in frames
// a second; 0 is unpaced (as fast as the machine goes), above every rate.
// The original ran at 70.
#pragma once

#include <array>
#include <string>

namespace tw::hosts {

inline constexpr int kUnpaced = 0;
inline constexpr std::array<int, 8> kSpeedLadder{10, 20, 35, 70, 140, 280, 560, kUnpaced};

// The next rung below or above a speed, which need not be on the ladder
// itself (a speed from the settings); the ends stay where they are.
int SlowerSpeed(int frames_per_second);
int FasterSpeed(int frames_per_second);

// "70 fps", or "unpaced"; appended, so a text kept between frames keeps its
// storage.
void AppendSpeed(std::string& text, int frames_per_second);

}  // namespace tw::hosts

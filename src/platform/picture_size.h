// SPDX-License-Identifier: MIT
// The picture of the system's graphics mode: 320 x 200 bytes, one palette
// index a pixel, row-major.
#pragma once

namespace tw {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kScreenBytes = kScreenWidth * kScreenHeight;

}  // namespace tw

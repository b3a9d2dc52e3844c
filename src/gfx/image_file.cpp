// SPDX-License-Identifier: MIT
#include "gfx/image_file.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "runtime/checked_file.h"

namespace tw {

namespace {

constexpr std::size_t kHeaderBytes = 800;
constexpr std::size_t kRowBytes = 320;

}  // namespace

// The height is accepted and not used: the file's length decides the rows.
void LoadImageFile(const std::string& name, int16_t width, int16_t /*height*/, Screen& screen) {
  std::array<uint8_t, kHeaderBytes> row_buffer{};  // the header, then each row
  CheckedFile file(name);
  file.ReadExactly(row_buffer.data(), kHeaderBytes);
  int32_t placed = 0;
  std::size_t last_read = 1;
  while (!file.AtEnd() && placed < kScreenBytes && last_read > 0) {
    last_read = file.ReadUpTo(row_buffer.data(), kRowBytes);
    placed += kScreenWidth;
    const auto row = static_cast<int16_t>(placed / kScreenWidth - 1);
    // A row cut short by the end of the file places only the bytes read.
    const auto row_width =
        static_cast<int16_t>(std::min<int32_t>(width, static_cast<int32_t>(last_read)));
    PutBitmap(0, row, screen, Bitmap{row_width, 1, row_buffer.data()});
  }
  file.Close();
}

void PutBitmap(int16_t x, int16_t y, Screen& screen, const Bitmap& bitmap) {
  if (x >= kScreenWidth || y >= kScreenHeight) return;
  int32_t rows = std::min<int32_t>(bitmap.height, kScreenHeight - y);
  int32_t columns = std::min<int32_t>(bitmap.width, kScreenWidth - x);
  int32_t first_row = 0;
  int32_t first_column = 0;
  int32_t screen_y = y;
  int32_t screen_x = x;
  if (y < 0) {
    rows += y;
    first_row = -y;
    screen_y = 0;
  }
  if (x < 0) {
    columns += x;
    first_column = -x;
    screen_x = 0;
  }
  if (rows <= 0 || columns <= 0) return;
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* source =
        bitmap.pixels + (first_row + r) * std::ptrdiff_t{bitmap.width} + first_column;
    uint8_t* destination = screen.data() + (screen_y + r) * std::ptrdiff_t{kScreenWidth} + screen_x;
    std::copy(source, source + columns, destination);
  }
  MarkBytes(screen, static_cast<std::size_t>(screen_y * kScreenWidth),
            static_cast<std::size_t>(rows * kScreenWidth));
}

}  // namespace tw

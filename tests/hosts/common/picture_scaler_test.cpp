// SPDX-License-Identifier: MIT
// Scaling the picture into a window's pixels: every pixel shows what the
// pointer finds there, and nothing outside the picture's area is written.
#include "hosts/common/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace tw::hosts {
namespace {

// Compares the scaling routines with PixelUnder, pixel by pixel, and then with each other.
// ScalePicture and ScalePicturePart are checked directly against it, and RunScaler is checked
// against those two. Targets start out filled with a marker colour and are larger than the area,
// so a stray write shows. The last test goes the other way, from a window rectangle to the part of
// the picture it shows.
TEST(PictureScaler, EveryPixelShowsThePicturePixelUnderIt) {
  std::vector<uint8_t> frame(kScreenWidth * kScreenHeight);
  // Neighbours differ, so a sample taken one pixel off is noticed. The row number is added because
  // 4 * 320 * 7 is a multiple of 256: without it, rows four apart would be the same.
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 + i / 320);
  PixelColours colours{};
  // Each index gets a colour of its own, so equal colours mean equal indexes.
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | uint32_t(i) << 8;
  // Enlarged, one to one, off the corner with uneven steps, shrunk so that picture pixels are
  // skipped, and a single pixel.
  const Rect areas[] = {
      {0, 0, 960, 720}, {0, 0, 320, 200}, {7, 3, 641, 401}, {2, 5, 100, 60}, {0, 0, 1, 1}};
  for (const Rect& area : areas) {
    SCOPED_TRACE(::testing::Message() << area.w << "x" << area.h);
    // Counted in pixels, with three spare columns on the right; the target also has two spare rows
    // below. For the area at 7, 3 that makes 651 by 406.
    const int pitch = area.x + area.w + 3;
    // The palette's top byte is FF, so this value cannot be mistaken for a written colour.
    constexpr uint32_t kUntouched = 0x12345678u;
    std::vector<uint32_t> target(static_cast<std::size_t>(pitch * (area.y + area.h + 2)),
                                 kUntouched);
    ScalePicture(frame.data(), colours, area, target.data(), pitch);
    for (int y = 0; y < area.y + area.h + 2; ++y) {
      for (int x = 0; x < pitch; ++x) {
        const uint32_t got = target[static_cast<std::size_t>(y * pitch + x)];
        const auto pixel = PixelUnder(area, x, y);
        if (!pixel) {
          // Stops at the first wrong pixel; going on could report hundreds of thousands.
          ASSERT_EQ(got, kUntouched) << x << "," << y;
          continue;
        }
        const uint8_t index = frame[static_cast<std::size_t>(pixel->x + kScreenWidth * pixel->y)];
        ASSERT_EQ(got, colours[index]) << x << "," << y;
      }
    }
  }
}

TEST(PictureScaler, APartWritesOnlyThePixelsThatShowIt) {
  std::vector<uint8_t> frame(kScreenWidth * kScreenHeight);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 13 + i / 320);
  PixelColours colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | uint32_t(i);
  // First and last row, then first and last column, both ends included: a whole row, a strip one
  // column wide, the last pixel and a large block.
  const PicturePart parts[] = {
      {0, 0, 0, 319}, {5, 9, 100, 100}, {199, 199, 319, 319}, {10, 150, 3, 200}};
  for (const Rect& area : {Rect{4, 2, 960, 720}, Rect{0, 0, 641, 401}, Rect{1, 1, 100, 60}}) {
    for (const PicturePart& part : parts) {
      SCOPED_TRACE(::testing::Message()
                   << area.w << "x" << area.h << " rows " << part.first_row << ".." << part.last_row
                   << " columns " << part.first_column << ".." << part.last_column);
      const int pitch = area.x + area.w + 1;
      constexpr uint32_t kUntouched = 0x12345678u;
      std::vector<uint32_t> target(static_cast<std::size_t>(pitch * (area.y + area.h + 1)),
                                   kUntouched);
      const Rect written =
          ScalePicturePart(frame.data(), colours, area, target.data(), pitch, part);
      // Starts at the area's far corner with right and bottom at -1, so the first pixel found sets
      // all four sides and -1 afterwards means that none was found.
      Rect expected{area.x + area.w, area.y + area.h, 0, 0};
      int right = -1;
      int bottom = -1;
      for (int y = 0; y < area.y + area.h + 1; ++y) {
        for (int x = 0; x < pitch; ++x) {
          const uint32_t got = target[static_cast<std::size_t>(y * pitch + x)];
          const auto pixel = PixelUnder(area, x, y);
          const bool in_part = pixel && pixel->y >= part.first_row && pixel->y <= part.last_row &&
                               pixel->x >= part.first_column && pixel->x <= part.last_column;
          if (!in_part) {
            ASSERT_EQ(got, kUntouched) << x << "," << y;
            continue;
          }
          const uint8_t index = frame[static_cast<std::size_t>(pixel->x + kScreenWidth * pixel->y)];
          ASSERT_EQ(got, colours[index]) << x << "," << y;
          expected.x = std::min(expected.x, x);
          expected.y = std::min(expected.y, y);
          right = std::max(right, x);
          bottom = std::max(bottom, y);
        }
      }
      // An area of 100 columns cannot show all 320, so a small part may appear nowhere. The result
      // must then be empty, but where it lies is left open.
      if (right < 0) {
        EXPECT_TRUE(written.w == 0 || written.h == 0);
      } else {
        // Right and bottom are the last pixels written, hence the 1 added.
        expected.w = right - expected.x + 1;
        expected.h = bottom - expected.y + 1;
        EXPECT_EQ(written, expected);
      }
    }
  }
}

// A run alone is written as the scaler writes the same part, also where
// some picture pixels show on no window pixel at all; a row's runs over the
// picture as it was make the picture as it is.
TEST(PictureScaler, RunsAreScaledAsTheSameParts) {
  std::vector<uint8_t> frame(kScreenWidth * kScreenHeight);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 29 + i / 320);
  PixelColours colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | uint32_t(i) * 65537u;
  // One row's runs, left to right.
  const std::vector<std::vector<ChangedRun>> rows_of_runs = {
      {{0, 0, 0}},
      {{7, 3, 5}, {7, 9, 9}, {7, 200, 319}},
      {{199, 0, 319}},
      {{100, 318, 319}},
  };
  // One scaler serves all the areas, so anything left over from an earlier area would spoil a
  // later one. SetArea has to come before the runs of that area.
  RunScaler scaler;
  for (const Rect& area : {Rect{4, 2, 960, 720}, Rect{0, 0, 641, 401}, Rect{3, 1, 100, 60},
                           Rect{0, 0, 320, 200}, Rect{0, 0, 1, 1}}) {
    scaler.SetArea(area);
    const int pitch = area.x + area.w + 2;
    const auto size = static_cast<std::size_t>(pitch * (area.y + area.h + 1));
    for (const auto& runs : rows_of_runs) {
      SCOPED_TRACE(::testing::Message() << area.w << "x" << area.h << " row " << runs.front().row
                                        << " from " << runs.front().first);
      constexpr uint32_t kUntouched = 0x12345678u;
      std::vector<uint32_t> by_parts(size, kUntouched);
      std::vector<uint32_t> by_runs(size, kUntouched);
      // Between the runs the target shows the picture already.
      std::vector<uint32_t> by_row(size, kUntouched);
      std::vector<uint8_t> earlier = frame;
      for (const ChangedRun& run : runs) {
        for (int x = run.first; x <= run.last; ++x) {
          // Changing bits this way alters each pixel in a run, whatever it held, so a run that is
          // not redrawn shows up in by_row.
          earlier[static_cast<std::size_t>(run.row * kScreenWidth + x)] ^= 0x55;
        }
      }
      ScalePicture(earlier.data(), colours, area, by_row.data(), pitch);
      std::vector<uint32_t> whole(size, kUntouched);
      ScalePicture(frame.data(), colours, area, whole.data(), pitch);
      // Begins empty, which Union passes over, so the first run's rectangle is taken as it is.
      Rect united{};
      for (const ChangedRun& run : runs) {
        const PicturePart part{run.row, run.row, run.first, run.last};
        const Rect written =
            ScalePicturePart(frame.data(), colours, area, by_parts.data(), pitch, part);
        // One run alone writes only its own pixels.
        EXPECT_EQ(scaler.ScaleRowRuns(frame.data(), colours, by_runs.data(), pitch,
                                      std::span<const ChangedRun>(&run, 1)),
                  written);
        united = Union(united, written);
      }
      // The rectangle returned spans the gaps too: at 320 by 200, row 7 gives x from 3 to 319,
      // that is {3, 7, 317, 1}.
      EXPECT_EQ(scaler.ScaleRowRuns(frame.data(), colours, by_row.data(), pitch, runs), united);
      // The gaps must still hold the marker here, as each run was drawn alone.
      EXPECT_EQ(by_runs, by_parts);
      EXPECT_EQ(by_row, whole);
    }
  }
}

// The part under a rectangle of the window covers every pixel of it that
// lies on the picture, and no more picture pixels than show in it.
TEST(PictureScaler, FindsThePartShowingInARectangle) {
  const Rect area{10, 20, 960, 720};
  struct Case {
    Rect target;
    std::optional<PicturePart> part;
  };
  // A picture pixel is 3 by 3.6 window pixels. The 2 by 2 rectangle at 12, 23 covers columns 2 and
  // 3 and rows 3 and 4 of the picture's area, so it straddles a border both ways and needs pixels
  // 0 and 1 of each. A default PicturePart stands for the whole picture.
  const Case cases[] = {
      {{10, 20, 3, 4}, PicturePart{0, 0, 0, 0}},  // row 1 begins at window row 4 (3.6 rows)
      {{10, 20, 4, 5}, PicturePart{0, 1, 0, 1}},
      {{10, 20, 960, 720}, PicturePart{}},
      {{0, 0, 2000, 2000}, PicturePart{}},  // cut to the picture
      {{12, 23, 2, 2}, PicturePart{0, 1, 0, 1}},
      {{0, 0, 10, 800}, std::nullopt},  // in the bars only
      {{969, 739, 1, 1}, PicturePart{199, 199, 319, 319}},
      {{969, 740, 1, 1}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.target.x << "," << c.target.y << " " << c.target.w << "x" << c.target.h);
    const auto part = PartShowing(area, c.target);
    // Stops here if only one side has a part, since both are read below.
    ASSERT_EQ(part.has_value(), c.part.has_value());
    if (!part) continue;
    EXPECT_EQ(part->first_row, c.part->first_row);
    EXPECT_EQ(part->last_row, c.part->last_row);
    EXPECT_EQ(part->first_column, c.part->first_column);
    EXPECT_EQ(part->last_column, c.part->last_column);
  }
}

}  // namespace
}  // namespace tw::hosts

// SPDX-License-Identifier: MIT
// The same picture makes the same scene file natively and on the page. Each
// picture in browser_decoded/ is imported twice: from its file through the
// native decoder, and through the page's path from the pixels Chromium
// decoded it to (recorded beside it by tests/web/record_browser_pixels.mjs,
// the way the page decodes a picture); a picture Chromium refuses must be
// refused natively too.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/pictures/picture_decoding.h"
#include "hosts/pictures/scene_file.h"
#include "hosts/web/page_picture.h"

namespace tw::testing {
namespace {

constexpr const char* kFolder = TRICKLEWORKS_BROWSER_DECODED_DIR;

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BrowserDecoded, EveryPictureMakesTheSameSceneNativelyAndOnThePage) {
  std::ifstream list(std::string(kFolder) + "/pixels.txt");
  ASSERT_TRUE(list) << "no pixels.txt in " << kFolder;
  int pictures = 0;
  for (std::string line; std::getline(list, line);) {
    std::istringstream words(line);
    std::string name;
    std::string width;
    int height = 0;
    words >> name >> width;
    SCOPED_TRACE(name);
    ++pictures;
    const std::vector<uint8_t> file = FileBytes(std::string(kFolder) + "/" + name);
    ASSERT_FALSE(file.empty());
    const hosts::ImportResult native = hosts::ImportPictureBytes(file, {});
    if (width == "refused") {
      EXPECT_NE(native.error, "") << "the browser refuses it";
      continue;
    }
    words >> height;
    if (!native.error.empty()) {
      ADD_FAILURE() << "refused natively: " << native.error;
      continue;
    }
    const std::vector<uint8_t> rgba = FileBytes(std::string(kFolder) + "/" + name + ".rgba");
    const hosts::PagePicture page =
        hosts::ImportPagePicture(rgba.data(), rgba.size(), std::stoi(width), height, {});
    if (!page.result.error.empty()) {
      ADD_FAILURE() << "refused on the page: " << page.result.error;
      continue;
    }
    EXPECT_EQ(native.width, page.result.width);
    EXPECT_EQ(native.height, page.result.height);
    EXPECT_TRUE(hosts::EncodeSceneFile(native.scene) == page.scene_file)
        << "the scene files differ";
  }
  EXPECT_GT(pictures, 20);
}

}  // namespace
}  // namespace tw::testing

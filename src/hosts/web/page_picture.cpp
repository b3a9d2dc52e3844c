// SPDX-License-Identifier: MIT
#include "hosts/web/page_picture.h"

#include <utility>

#include "hosts/pictures/import_report.h"
#include "hosts/pictures/rgba_picture.h"
#include "hosts/pictures/scene_file.h"

namespace tw::hosts {

PagePicture ImportPagePicture(const uint8_t* rgba, std::size_t size, int width, int height,
                              const ImportChoices& choices) {
  PagePicture page;
  RgbaPicture picture{width, height, {}};
  // The import refuses a size it cannot take, and bytes that are not that many
  // pixels; only bytes that are get copied.
  if (PictureSizeAllowed(width, height) &&
      size == std::size_t{4} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    picture.rgba.assign(rgba, rgba + size);
  }
  page.result = ImportPicture(std::move(picture), choices);
  if (!page.result.error.empty()) {
    page.report = page.result.error;
    return page;
  }
  page.scene_file = EncodeSceneFile(page.result.scene);
  for (const std::string& line : ImportReport(page.result, choices)) page.report += line + "\n";
  for (const std::string& line : ImportWarnings(page.result, choices)) {
    page.report += "warning: " + line + "\n";
  }
  return page;
}

}  // namespace tw::hosts

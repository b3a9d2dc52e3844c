#include "gfx/image_file.h"

namespace tw {

// Not built yet: the image loader.
void LoadImageFile(const std::string& /*name*/, int16_t /*width*/, int16_t /*height*/,
                   Screen& /*screen*/) {}
void PutBitmap(int16_t /*x*/, int16_t /*y*/, Screen& /*screen*/, const Bitmap& /*bitmap*/) {}

}  // namespace tw

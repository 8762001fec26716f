// The full-screen pictures, 320 x 200: the intro "made.vcx", the title "title1.vcx" and the
// keyboard help "HELP1.VCX".
#pragma once

#include "image.h"

namespace zx::datagen {

Image introPicture();
// The title shows the name over a stretch of the landscape.
Image titlePicture(const Image& terrain);
Image helpPicture();

}  // namespace zx::datagen

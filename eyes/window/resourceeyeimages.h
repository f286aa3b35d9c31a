#pragma once

#include "eyeimages.h"

namespace glowerbox {

// The monster and eye pictures compiled into the program.
EyeImageSources ResourceEyeImages();

} // namespace glowerbox

#pragma once

#include "eyeimages.h"

// The monster and eye pictures compiled into the program.
EyeImageSources ResourceEyeImages();

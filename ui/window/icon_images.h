// The images of icon IDR_MAINFRAME, 32 x 32 and 16 x 16 pixels.
#pragma once

#include "platform/resources.h"

extern const IconImage kMainIconImages[2];

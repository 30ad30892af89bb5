// An icon of the program's resources written out as a picture file, for the desktop's icon themes.
#pragma once

#include "platform/afx_types.h"

// Writes the size x size image of icon `iconId` to pngPath as a PNG, pixel for pixel as the
// windows show it (transparent where the image is). FALSE when the icon has no image of that size
// or the file cannot be written.
BOOL AfxSaveIconImage(UINT iconId, int size, const char* pngPath);
